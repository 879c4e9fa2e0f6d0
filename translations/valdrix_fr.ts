<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="fr">
<context>
    <name>valdrix::app::DifferencesWindow</name>
    <message numerus="yes">
        <source>%n mots différents à la dernière vérification</source>
        <translation>
            <numerusform>%n mot différent à la dernière vérification</numerusform>
            <numerusform>%n mots différents à la dernière vérification</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::cli</name>
    <message numerus="yes">
        <source>%n n&apos;ont pas pu être écrites (%1)</source>
        <translation>
            <numerusform>%n n&apos;a pas pu être écrite (%1)</numerusform>
            <numerusform>%n n&apos;ont pas pu être écrites (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ont été abandonnées, le lecteur ne suivait pas</source>
        <translation>
            <numerusform>%n a été abandonnée, le lecteur ne suivait pas</numerusform>
            <numerusform>%n ont été abandonnées, le lecteur ne suivait pas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>trace incomplète : sur les %n lignes de %1, %2.</source>
        <translation>
            <numerusform>trace incomplète : sur %n ligne de %1, %2.</numerusform>
            <numerusform>trace incomplète : sur les %n lignes de %1, %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::image</name>
    <message numerus="yes">
        <source>%n octets de données</source>
        <translation>
            <numerusform>%n octet de données</numerusform>
            <numerusform>%n octets de données</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Le fichier %1 contient %n octets de données hors de la mémoire du PIC 16F88 : ils ne seront pas programmés. Ce fichier est-il fait pour ce circuit ?</source>
        <translation>
            <numerusform>Le fichier %1 contient %n octet de données hors de la mémoire du PIC 16F88 : il ne sera pas programmé. Ce fichier est-il fait pour ce circuit ?</numerusform>
            <numerusform>Le fichier %1 contient %n octets de données hors de la mémoire du PIC 16F88 : ils ne seront pas programmés. Ce fichier est-il fait pour ce circuit ?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::ops</name>
    <message numerus="yes">
        <source>%n blocs sur %1</source>
        <translation>
            <numerusform>%n bloc sur %1</numerusform>
            <numerusform>%n blocs sur %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Le circuit n&apos;est pas vierge : mot %1 = %2 (%n mots utilisés)</source>
        <translation>
            <numerusform>Le circuit n&apos;est pas vierge : mot %1 = %2 (%n mot utilisé)</numerusform>
            <numerusform>Le circuit n&apos;est pas vierge : mot %1 = %2 (%n mots utilisés)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Les %n octets de l&apos;EEPROM de données n&apos;ont pas été écrits : le programmateur n&apos;a pas de commande pour l&apos;EEPROM.</source>
        <translation>
            <numerusform>%n octet de l&apos;EEPROM de données n&apos;a pas été écrit : le programmateur n&apos;a pas de commande pour l&apos;EEPROM.</numerusform>
            <numerusform>Les %n octets de l&apos;EEPROM de données n&apos;ont pas été écrits : le programmateur n&apos;a pas de commande pour l&apos;EEPROM.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents</source>
        <translation>
            <numerusform>%n mot différent</numerusform>
            <numerusform>%n mots différents</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>et %n autres mots différents</source>
        <translation>
            <numerusform>et %n autre mot différent</numerusform>
            <numerusform>et %n autres mots différents</numerusform>
        </translation>
    </message>
</context>
</TS>
