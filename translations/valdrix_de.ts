<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="fr">
<context>
    <name>valdrix::app</name>
    <message>
        <source>Fichiers Intel HEX (*.hex *.ihex)</source>
        <translation>Intel-HEX-Dateien (*.hex *.ihex)</translation>
    </message>
    <message>
        <source>Tous les fichiers (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>hex files (*.hex)</source>
        <translation>HEX-Dateien (*.hex)</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>La configuration de l&apos;image affichée a été modifiée.</source>
        <translation>Die Konfiguration des angezeigten Abbilds wurde geändert.</translation>
    </message>
    <message>
        <source>Enregistrer les modifications ?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Ignorer</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Le fichier %1 a changé sur le disque depuis qu&apos;il a été lu, et la configuration de l&apos;image affichée a été modifiée.</source>
        <translation>Die Datei %1 wurde auf dem Datenträger geändert, seit sie gelesen wurde, und die Konfiguration des angezeigten Abbilds wurde geändert.</translation>
    </message>
    <message>
        <source>Recharger le fichier (les modifications sont perdues) ou garder les modifications ?</source>
        <translation>Datei neu laden (die Änderungen gehen verloren) oder Änderungen behalten?</translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Garder les modifications</source>
        <translation>Änderungen behalten</translation>
    </message>
    <message>
        <source>Le fichier %1 a changé sur le disque depuis qu&apos;il a été lu : l&apos;enregistrer remplace ce qu&apos;il contient maintenant par l&apos;image affichée.</source>
        <translation>Die Datei %1 wurde auf dem Datenträger geändert, seit sie gelesen wurde: Beim Speichern wird ihr jetziger Inhalt durch das angezeigte Abbild ersetzt.</translation>
    </message>
    <message>
        <source>Remplacer le fichier ?</source>
        <translation>Datei ersetzen?</translation>
    </message>
    <message>
        <source>Remplacer</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Programmer le circuit avec cette protection ?</source>
        <translation>Den Chip mit diesem Schutz programmieren?</translation>
    </message>
    <message>
        <source>Programmer</source>
        <translation>Programmieren</translation>
    </message>
    <message>
        <source>Attente après ouverture</source>
        <translation>Wartezeit nach dem Öffnen</translation>
    </message>
    <message>
        <source>Millisecondes d&apos;attente après chaque ouverture du port, pour un programmateur qui redémarre à l&apos;ouverture (0 : aucune attente) :</source>
        <translation>Wartezeit in Millisekunden nach jedem Öffnen des Ports, für ein Programmiergerät, das beim Öffnen neu startet (0: keine Wartezeit):</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas l&apos;adresse d&apos;un mot du PIC 16F88. Les adresses, en hexadécimal : mémoire programme 0000 à 0FFF, configuration 2000 à 200F, EEPROM 2100 à 21FF.</source>
        <translation>„%1“ ist keine Wortadresse des PIC 16F88. Die Adressen, hexadezimal: Programmspeicher 0000 bis 0FFF, Konfiguration 2000 bis 200F, EEPROM 2100 bis 21FF.</translation>
    </message>
    <message>
        <source>Aller à l&apos;adresse</source>
        <translation>Gehe zu Adresse</translation>
    </message>
    <message>
        <source>Adresse du mot, en hexadécimal (par exemple 0123, 2007 ou 2100) :</source>
        <translation>Adresse des Worts, hexadezimal (zum Beispiel 0123, 2007 oder 2100):</translation>
    </message>
    <message>
        <source>Une commande du programmateur est en cours : l&apos;arrêter laisse le circuit tel qu&apos;elle l&apos;a laissé.</source>
        <translation>Ein Befehl des Programmiergeräts läuft: Wenn Sie ihn anhalten, bleibt der Chip so, wie der Befehl ihn hinterlassen hat.</translation>
    </message>
    <message>
        <source>Arrêter la commande et fermer la fenêtre ?</source>
        <translation>Den Befehl anhalten und das Fenster schließen?</translation>
    </message>
    <message>
        <source>Arrêter et fermer</source>
        <translation>Anhalten und schließen</translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Écrire un numéro de série dans chaque circuit</source>
        <translation>In jeden Chip eine Seriennummer schreiben</translation>
    </message>
    <message>
        <source>Adresse (hexadécimal) :</source>
        <translation>Adresse (hexadezimal):</translation>
    </message>
    <message>
        <source>Forme :</source>
        <translation>Form:</translation>
    </message>
    <message>
        <source>Taille (octets pour retlw, mots pour word) :</source>
        <translation>Größe (Bytes bei retlw, Wörter bei word):</translation>
    </message>
    <message>
        <source>Prochain numéro :</source>
        <translation>Nächste Nummer:</translation>
    </message>
    <message>
        <source>Pas :</source>
        <translation>Schrittweite:</translation>
    </message>
    <message>
        <source>Aucune image</source>
        <translation>Kein Abbild</translation>
    </message>
    <message>
        <source>%1 (refusé)</source>
        <translation>%1 (abgewiesen)</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Arrête la commande en cours après la trame sur la ligne (Échap)</source>
        <translation>Hält den laufenden Befehl nach dem Datenblock auf der Leitung an (Esc)</translation>
    </message>
    <message>
        <source>%1 : ouvert</source>
        <translation>%1: offen</translation>
    </message>
    <message>
        <source>%1 : fermé</source>
        <translation>%1: geschlossen</translation>
    </message>
    <message>
        <source>protocole d&apos;origine</source>
        <translation>ursprüngliches Protokoll</translation>
    </message>
    <message>
        <source>Programmateur : %1</source>
        <translation>Programmiergerät: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::app::AboutBox</name>
    <message>
        <source>Version %1, licence GPL-3.0-or-later</source>
        <translation>Version %1, Lizenz GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 ou ultérieure</source>
        <translation>GNU General Public License, Version 3 oder neuer</translation>
    </message>
    <message>
        <source>Programmateur de PIC 16F88</source>
        <translation>PIC-16F88-Programmiergerät</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>valdrix::app::ConfigWindow</name>
    <message>
        <source>Valdrix configuration du circuit</source>
        <translation>Valdrix Chip-Konfiguration</translation>
    </message>
    <message>
        <source>Mot de configuration 1</source>
        <translation>Konfigurationswort 1</translation>
    </message>
    <message>
        <source>Mot de configuration 2</source>
        <translation>Konfigurationswort 2</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Identifiant du circuit (%1)</source>
        <translation>Device-ID (%1)</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Emplacement ID (%1)</source>
        <translation>ID-Speicherplatz (%1)</translation>
    </message>
    <message>
        <source>Emplacements ID (%1-%2) :</source>
        <translation>ID-Speicherplätze (%1-%2):</translation>
    </message>
    <message>
        <source>%1 ne tient pas dans l&apos;emplacement ID %2 : le circuit en garde 14 bits, de 0000 à 3FFF. L&apos;emplacement n&apos;est pas changé.</source>
        <translation>%1 passt nicht in den ID-Speicherplatz %2: Der Chip speichert davon 14 Bit, 0000 bis 3FFF. Der Speicherplatz bleibt unverändert.</translation>
    </message>
    <message>
        <source>Défaire</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Refaire</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Revenir au fichier</source>
        <translation>Auf Dateistand zurücksetzen</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferenceMarks</name>
    <message>
        <source>Lu sur le chip : %1</source>
        <translation>Aus dem Chip gelesen: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferencesModel</name>
    <message>
        <source>Adresse</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Attendu</source>
        <translation>Erwartet</translation>
    </message>
    <message>
        <source>Lu</source>
        <translation>Gelesen</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferencesWindow</name>
    <message>
        <source>Valdrix différences</source>
        <translation>Valdrix Abweichungen</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Aucune différence relevée par la dernière vérification</source>
        <translation>Die letzte Verifizierung hat keine Abweichung gefunden</translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents à la dernière vérification</source>
        <translation>
            <numerusform>%n abweichendes Wort bei der letzten Verifizierung</numerusform>
            <numerusform>%n abweichende Wörter bei der letzten Verifizierung</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::app::DisassemblyModel</name>
    <message>
        <source>Entrée ou double clic : montre ce mot dans la mémoire programme</source>
        <translation>Eingabetaste oder Doppelklick: zeigt dieses Wort im Programmspeicher</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Mot</source>
        <translation>Wort</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Opérandes</source>
        <translation>Operanden</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DisassemblyWindow</name>
    <message>
        <source>Valdrix désassemblage</source>
        <translation>Valdrix Disassemblierung</translation>
    </message>
    <message>
        <source>Désassemblage de la mémoire programme</source>
        <translation>Disassemblierung des Programmspeichers</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>valdrix::app::EepromBytesModel</name>
    <message>
        <source>Adresse</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Caractères</source>
        <translation>Zeichen</translation>
    </message>
</context>
<context>
    <name>valdrix::app::EepromBytesWindow</name>
    <message>
        <source>Valdrix octets EEPROM</source>
        <translation>Valdrix EEPROM-Bytes</translation>
    </message>
    <message>
        <source>Octets de l&apos;EEPROM de données</source>
        <translation>Bytes des Daten-EEPROMs</translation>
    </message>
</context>
<context>
    <name>valdrix::app::MainWindow</name>
    <message>
        <source>Cochez Programmer &gt; Vérifier avant protection pour la vérifier avant de la protéger.</source>
        <translation>Schalten Sie „Programmiergerät &gt; Vor dem Schützen verifizieren“ ein, um ihn vor dem Schützen zu verifizieren.</translation>
    </message>
    <message>
        <source>EEPROM non lue : le programmateur n&apos;a pas de commande pour la lire</source>
        <translation>EEPROM nicht ausgelesen: Das Programmiergerät hat keinen Befehl zum Auslesen</translation>
    </message>
    <message>
        <source>Valdrix mémoire programme</source>
        <translation>Valdrix Programmspeicher</translation>
    </message>
    <message>
        <source>Valdrix configuration mémoire</source>
        <translation>Valdrix Konfigurationsspeicher</translation>
    </message>
    <message>
        <source>Valdrix mémoire EEPROM</source>
        <translation>Valdrix EEPROM-Speicher</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Data %1</source>
        <translation>Wort %1</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Programmer</source>
        <translation>&amp;Programmiergerät</translation>
    </message>
    <message>
        <source>&amp;Voir</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Ouvrir</source>
        <translation>&amp;Öffnen…</translation>
    </message>
    <message>
        <source>&amp;Enregistrer sous…</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Tout</source>
        <translation>&amp;Programmieren</translation>
    </message>
    <message>
        <source>&amp;Effacer</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Lire</source>
        <translation>&amp;Auslesen</translation>
    </message>
    <message>
        <source>&amp;Vérifier</source>
        <translation>&amp;Verifizieren</translation>
    </message>
    <message>
        <source>Vérifier l&apos;e&amp;ffacement</source>
        <translation>Lee&amp;rtest</translation>
    </message>
    <message>
        <source>Vérifier &amp;après programmation</source>
        <translation>Nach dem Programmieren veri&amp;fizieren</translation>
    </message>
    <message>
        <source>Vérifier avant p&amp;rotection</source>
        <translation>Vor dem &amp;Schützen verifizieren</translation>
    </message>
    <message>
        <source>&amp;Config ID</source>
        <translation>&amp;ID und Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Data</source>
        <translation>&amp;Daten-EEPROM</translation>
    </message>
    <message>
        <source>&amp;Programme</source>
        <translation>&amp;Programmspeicher</translation>
    </message>
    <message>
        <source>Co&amp;nfiguration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Aller à l&apos;adresse…</source>
        <translation>&amp;Gehe zu Adresse…</translation>
    </message>
    <message>
        <source>Dé&amp;sassemblage</source>
        <translation>Di&amp;sassemblierung</translation>
    </message>
    <message>
        <source>Di&amp;fférences</source>
        <translation>A&amp;bweichungen</translation>
    </message>
    <message>
        <source>&amp;A propos</source>
        <translation>&amp;Über Valdrix</translation>
    </message>
    <message>
        <source>EEPROM lue : les 256 octets de l&apos;EEPROM de données</source>
        <translation>EEPROM ausgelesen: die 256 Bytes des Daten-EEPROMs</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>N° de série suivant : %1</source>
        <translation>Nächste Seriennummer: %1</translation>
    </message>
    <message>
        <source>Journal des circuits</source>
        <translation>Chip-Protokoll</translation>
    </message>
    <message>
        <source>Numéro de &amp;série…</source>
        <translation>Seriennu&amp;mmer…</translation>
    </message>
    <message>
        <source>Programmer le su&amp;ivant</source>
        <translation>&amp;Nächsten programmieren</translation>
    </message>
    <message>
        <source>&amp;Journal des circuits…</source>
        <translation>C&amp;hip-Protokoll…</translation>
    </message>
    <message>
        <source>Octets &amp;EEPROM</source>
        <translation>&amp;EEPROM-Bytes</translation>
    </message>
</context>
<context>
    <name>valdrix::app::PortMenu</name>
    <message>
        <source>Port série</source>
        <translation>Serieller Port</translation>
    </message>
    <message>
        <source>Chemin du port série (par exemple /dev/ttyUSB0 ou /dev/pts/3) :</source>
        <translation>Pfad des seriellen Ports (zum Beispiel /dev/ttyUSB0 oder /dev/pts/3):</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>P&amp;ort</translation>
    </message>
    <message>
        <source>Aucun port série trouvé</source>
        <translation>Kein serieller Port gefunden</translation>
    </message>
    <message>
        <source>&amp;Autre…</source>
        <translation>&amp;Anderer…</translation>
    </message>
    <message>
        <source>&amp;Autre… (%1)</source>
        <translation>&amp;Anderer… (%1)</translation>
    </message>
    <message>
        <source>A&amp;ttente après ouverture…</source>
        <translation>&amp;Wartezeit nach dem Öffnen…</translation>
    </message>
    <message>
        <source>&amp;Extension de Valdrix</source>
        <translation>Valdrix-&amp;Erweiterung</translation>
    </message>
    <message>
        <source>&amp;Automatique (quand le programmateur s&apos;annonce)</source>
        <translation>&amp;Automatisch (wenn sich das Programmiergerät meldet)</translation>
    </message>
    <message>
        <source>&amp;Toujours</source>
        <translation>&amp;Immer</translation>
    </message>
    <message>
        <source>&amp;Jamais (protocole d&apos;origine)</source>
        <translation>&amp;Nie (ursprüngliches Protokoll)</translation>
    </message>
</context>
<context>
    <name>valdrix::app::RecentFilesMenu</name>
    <message>
        <source>Fichiers &amp;récents</source>
        <translation>&amp;Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>Aucun fichier récent</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;existe plus ; il est retiré des fichiers récents.</source>
        <translation>Die Datei %1 existiert nicht mehr; sie wird aus den zuletzt geöffneten Dateien entfernt.</translation>
    </message>
</context>
<context>
    <name>valdrix::chip</name>
    <message>
        <source>LP, quartz basse consommation</source>
        <translation>LP, Quarz mit geringem Stromverbrauch</translation>
    </message>
    <message>
        <source>XT, quartz ou résonateur</source>
        <translation>XT, Quarz oder Resonator</translation>
    </message>
    <message>
        <source>HS, quartz ou résonateur haute vitesse</source>
        <translation>HS, schneller Quarz oder Resonator</translation>
    </message>
    <message>
        <source>EC, horloge externe, E/S sur RA6</source>
        <translation>EC, externer Takt, E/A an RA6</translation>
    </message>
    <message>
        <source>INTRC, oscillateur interne, E/S sur RA6 et RA7</source>
        <translation>INTRC, interner Oszillator, E/A an RA6 und RA7</translation>
    </message>
    <message>
        <source>INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7</source>
        <translation>INTRC, interner Oszillator, CLKO an RA6, E/A an RA7</translation>
    </message>
    <message>
        <source>RC externe, E/S sur RA6</source>
        <translation>Externer RC-Oszillator, E/A an RA6</translation>
    </message>
    <message>
        <source>RC externe, CLKO sur RA6</source>
        <translation>Externer RC-Oszillator, CLKO an RA6</translation>
    </message>
    <message>
        <source>désactivé</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>activé</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>activée</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>désactivée</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>E/S numérique RA5, MCLR relié à VDD à l&apos;intérieur</source>
        <translation>RA5 als digitaler E/A-Pin, MCLR intern mit VDD verbunden</translation>
    </message>
    <message>
        <source>MCLR, remise à zéro externe</source>
        <translation>MCLR, externer Reset</translation>
    </message>
    <message>
        <source>désactivée, RB3 en E/S numérique</source>
        <translation>aus, RB3 als digitaler E/A-Pin</translation>
    </message>
    <message>
        <source>activée, RB3 sert de broche PGM</source>
        <translation>ein, RB3 dient als PGM-Pin</translation>
    </message>
    <message>
        <source>protégée</source>
        <translation>geschützt</translation>
    </message>
    <message>
        <source>non protégée</source>
        <translation>nicht geschützt</translation>
    </message>
    <message>
        <source>0000-0FFF protégé</source>
        <translation>0000-0FFF geschützt</translation>
    </message>
    <message>
        <source>0000-07FF protégé</source>
        <translation>0000-07FF geschützt</translation>
    </message>
    <message>
        <source>0000-00FF protégé</source>
        <translation>0000-00FF geschützt</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>activé, RB6 et RB7 réservés au débogueur</source>
        <translation>ein, RB6 und RB7 für den Debugger reserviert</translation>
    </message>
    <message>
        <source>protégée, 0000-0FFF</source>
        <translation>geschützt, 0000-0FFF</translation>
    </message>
    <message>
        <source>Oscillateur</source>
        <translation>Oszillator</translation>
    </message>
    <message>
        <source>Chien de garde</source>
        <translation>Watchdog-Timer</translation>
    </message>
    <message>
        <source>Temporisation à la mise sous tension</source>
        <translation>Power-up-Timer</translation>
    </message>
    <message>
        <source>Broche RA5/MCLR</source>
        <translation>Pin RA5/MCLR</translation>
    </message>
    <message>
        <source>Remise à zéro sur baisse de tension</source>
        <translation>Brown-out-Reset</translation>
    </message>
    <message>
        <source>Programmation basse tension</source>
        <translation>Niederspannungsprogrammierung</translation>
    </message>
    <message>
        <source>Protection de l&apos;EEPROM de données</source>
        <translation>Schutz des Daten-EEPROMs</translation>
    </message>
    <message>
        <source>Protection en écriture de la flash</source>
        <translation>Schreibschutz des Flash-Speichers</translation>
    </message>
    <message>
        <source>Débogueur intégré</source>
        <translation>In-Circuit-Debugger</translation>
    </message>
    <message>
        <source>Broche CCP1</source>
        <translation>Pin CCP1</translation>
    </message>
    <message>
        <source>Protection du code</source>
        <translation>Codeschutz</translation>
    </message>
    <message>
        <source>Moniteur d&apos;horloge de sécurité</source>
        <translation>Fail-Safe-Clock-Monitor</translation>
    </message>
    <message>
        <source>Basculement horloge interne/externe</source>
        <translation>Umschaltung interner/externer Takt</translation>
    </message>
</context>
<context>
    <name>valdrix::cli</name>
    <message>
        <source>Programmateur de PIC 16F88 relié à un port série.</source>
        <translation>PIC-16F88-Programmiergerät an einem seriellen Port.</translation>
    </message>
    <message>
        <source>Codes de sortie :</source>
        <translation>Exit-Codes:</translation>
    </message>
    <message>
        <source>Essayez « valdrix --help » pour la liste des options.</source>
        <translation>Mit „valdrix --help“ erhalten Sie die Liste der Optionen.</translation>
    </message>
    <message>
        <source>L&apos;option --%1 est donnée deux fois.</source>
        <translation>Die Option --%1 ist mehrfach angegeben.</translation>
    </message>
    <message>
        <source>--%1 attend un nom de fichier.</source>
        <translation>--%1 erwartet einen Dateinamen.</translation>
    </message>
    <message>
        <source>Une seule action à la fois : --program, --verify, --read, --erase, --blank-check ou --disassemble.</source>
        <translation>Nur eine Aktion auf einmal: --program, --verify, --read, --erase, --blank-check oder --disassemble.</translation>
    </message>
    <message>
        <source>--no-verify ne s&apos;emploie qu&apos;avec --program.</source>
        <translation>--no-verify ist nur zusammen mit --program möglich.</translation>
    </message>
    <message>
        <source>--verify-before-protect ne s&apos;emploie qu&apos;avec --program, sans --no-verify.</source>
        <translation>--verify-before-protect ist nur zusammen mit --program und ohne --no-verify möglich.</translation>
    </message>
    <message>
        <source>--force ne s&apos;emploie qu&apos;avec --read, --program ou --trace.</source>
        <translation>--force ist nur zusammen mit --read, --program oder --trace möglich.</translation>
    </message>
    <message>
        <source>Avec --program ou --verify : change ces champs de la configuration de l&apos;image avant de l&apos;employer, les autres bits restant ceux du fichier. Noms et valeurs de la directive CONFIG de gpasm, par exemple FOSC=INTOSCIO,WDTE=ON,LVP=OFF ; l&apos;option peut être répétée.</source>
        <translation>Mit --program oder --verify: ändert diese Felder der Konfiguration des Abbilds, bevor es verwendet wird; die übrigen Bits bleiben wie in der Datei. Namen und Werte wie in der CONFIG-Direktive von gpasm, zum Beispiel FOSC=INTOSCIO,WDTE=ON,LVP=OFF; die Option kann mehrfach angegeben werden.</translation>
    </message>
    <message>
        <source>CHAMP=VALEUR[,...]</source>
        <translation>FELD=WERT[,...]</translation>
    </message>
    <message>
        <source>Avec --program ou --verify : les quatre emplacements ID (2000-2003), mots hexadécimaux, par exemple 1,A,2,B.</source>
        <translation>Mit --program oder --verify: die vier ID-Speicherplätze (2000-2003) als hexadezimale Wörter, zum Beispiel 1,A,2,B.</translation>
    </message>
    <message>
        <source>Le champ %1 est donné deux fois dans --config (%2, puis %3) : donnez-lui une seule valeur.</source>
        <translation>Das Feld %1 ist in --config mehrfach angegeben (%2, dann %3): Geben Sie ihm nur einen Wert.</translation>
    </message>
    <message>
        <source>--config et --id ne s&apos;emploient qu&apos;avec --program ou --verify.</source>
        <translation>--config und --id sind nur zusammen mit --program oder --verify möglich.</translation>
    </message>
    <message>
        <source>%1 ou %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Langue de l&apos;interface pour cette fois : %1. Sans cette option, la première des langues du système (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) que Valdrix parle, sinon le français.</source>
        <translation>Sprache der Oberfläche für diesen Aufruf: %1. Ohne diese Option die erste der Systemsprachen (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), die Valdrix spricht, sonst Französisch.</translation>
    </message>
    <message>
        <source>langue</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un texte UTF-8 valable : Valdrix ne peut pas employer ce nom tel quel et n&apos;en prendra pas un autre. Renommez le fichier (par exemple avec convmv) puis recommencez.</source>
        <translation>„%1“ ist kein gültiger UTF-8-Text: Valdrix kann diesen Namen nicht so verwenden und nimmt auch keinen anderen. Benennen Sie die Datei um (zum Beispiel mit convmv) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Affiche cette aide.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <source>Affiche la version du programme.</source>
        <translation>Zeigt die Version des Programms an.</translation>
    </message>
    <message>
        <source>Port série du programmateur, par exemple /dev/ttyUSB0. Sans cette option, le port choisi en dernier dans la fenêtre, sinon COM1 (/dev/ttyS0).</source>
        <translation>Serieller Port des Programmiergeräts, zum Beispiel /dev/ttyUSB0. Ohne diese Option der zuletzt im Fenster gewählte Port, sonst COM1 (/dev/ttyS0).</translation>
    </message>
    <message>
        <source>Donnée plusieurs fois avec une action, l&apos;action est faite sur chaque port en même temps, un résumé à la fin ; --read et --trace écrivent alors un fichier par port, le nom du port avant l&apos;extension (sortie-ttyUSB0.hex).</source>
        <translation>Mehrfach mit einer Aktion angegeben, wird die Aktion an allen Ports gleichzeitig ausgeführt, mit einer Zusammenfassung am Ende; --read und --trace schreiben dann eine Datei je Port, mit dem Namen des Ports vor der Endung (ausgabe-ttyUSB0.hex).</translation>
    </message>
    <message>
        <source>périphérique</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Après chaque ouverture du port, attendre ce nombre de millisecondes et ignorer ce que le programmateur envoie pendant ce temps (pour un programmateur qui redémarre à l&apos;ouverture du port, typiquement 2000). 0 par défaut.</source>
        <translation>Nach jedem Öffnen des Ports so viele Millisekunden warten und ignorieren, was das Programmiergerät in dieser Zeit sendet (für ein Programmiergerät, das beim Öffnen des Ports neu startet, typischerweise 2000). Standardwert 0.</translation>
    </message>
    <message>
        <source>Sans cette option : l&apos;attente réglée dans la fenêtre (Programmer &gt; Port &gt; Attente après ouverture…).</source>
        <translation>Ohne diese Option: die im Fenster eingestellte Wartezeit (Programmiergerät &gt; Port &gt; Wartezeit nach dem Öffnen…).</translation>
    </message>
    <message>
        <source>Avec --program : ne vérifie pas le chip après l&apos;avoir programmé.</source>
        <translation>Mit --program: verifiziert den Chip nach dem Programmieren nicht.</translation>
    </message>
    <message>
        <source>Avec --program, pour un fichier qui protège la mémoire programme (CP) : le programme d&apos;abord sans protection et le vérifie en entier, puis efface le chip et le programme de nouveau avec la protection. Sans cette option, après la protection seule la configuration peut être vérifiée (code de sortie 4).</source>
        <translation>Mit --program, für eine Datei, die den Programmspeicher schützt (CP): programmiert ihn zuerst ohne Schutz und verifiziert ihn vollständig, löscht den Chip dann und programmiert ihn erneut mit dem Schutz. Ohne diese Option lässt sich nach dem Schützen nur die Konfiguration verifizieren (Exit-Code 4).</translation>
    </message>
    <message>
        <source>Avec --read ou --trace : remplace le fichier s&apos;il existe. Avec --program : programme un fichier qui a des données hors de la mémoire du chip.</source>
        <translation>Mit --read oder --trace: ersetzt die Datei, wenn sie schon existiert. Mit --program: programmiert eine Datei, die Daten außerhalb des Chipspeichers enthält.</translation>
    </message>
    <message>
        <source>Écrit dans ce fichier tout ce qui passe sur le port série, une ligne par envoi et par réception, avec l&apos;heure en millisecondes depuis l&apos;ouverture du port (avec ou sans fenêtre). Ni le fichier HEX, ni le port, ni un fichier existant sans --force ; /dev/stdout et /dev/stderr conviennent. Une trace qui ne peut pas suivre perd des lignes, jamais la commande.</source>
        <translation>Schreibt alles, was über den seriellen Port geht, in diese Datei, eine Zeile je Senden und je Empfang, mit der Zeit in Millisekunden seit dem Öffnen des Ports (mit oder ohne Fenster). Weder die HEX-Datei noch der Port noch eine existierende Datei ohne --force; /dev/stdout und /dev/stderr sind möglich. Ein Mitschnitt, der nicht mitkommt, verliert Zeilen, niemals den Befehl.</translation>
    </message>
    <message>
        <source>fichier</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>fichier.hex</source>
        <translation>datei.hex</translation>
    </message>
    <message>
        <source>Sans action : fichier HEX que la fenêtre ouvre au démarrage.</source>
        <translation>Ohne Aktion: HEX-Datei, die das Fenster beim Start öffnet.</translation>
    </message>
    <message>
        <source>[fichier.hex]</source>
        <translation>[datei.hex]</translation>
    </message>
    <message>
        <source>Argument inattendu : %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>--port attend un nom de port, par exemple /dev/ttyUSB0.</source>
        <translation>--port erwartet einen Portnamen, zum Beispiel /dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --settle : « %1 » (un nombre de millisecondes de 0 à 60000).</source>
        <translation>Ungültiger Wert für --settle: „%1“ (eine Anzahl Millisekunden von 0 bis 60000).</translation>
    </message>
    <message>
        <source>--trace attend un nom de fichier.</source>
        <translation>--trace erwartet einen Dateinamen.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --lang : « %1 » (%2).</source>
        <translation>Ungültiger Wert für --lang: „%1“ (%2).</translation>
    </message>
    <message>
        <source>réussite</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>le chip ou le programmateur a échoué : pas de réponse, trame refusée, différence à la vérification, protection qui n&apos;a pas pris, aucun circuit n&apos;a répondu (identifiant 0000 ou 3FFF) ou circuit inconnu, liaison coupée pendant la commande</source>
        <translation>Fehler am Chip oder Programmiergerät: keine Antwort, Datenblock abgewiesen, Abweichung bei der Verifizierung, Schutz nicht wirksam geworden, kein Chip hat geantwortet (Device-ID 0000 oder 3FFF) oder unbekannter Chip, Verbindung während des Befehls unterbrochen</translation>
    </message>
    <message>
        <source>erreur d&apos;utilisation, ou fichier illisible, impossible à écrire, qui n&apos;est pas un fichier HEX valable, qui n&apos;a rien à programmer ou qui a des données hors du chip (sans --force)</source>
        <translation>Fehler im Aufruf oder eine Datei, die sich nicht lesen oder schreiben lässt, keine gültige HEX-Datei ist, nichts zu programmieren enthält oder Daten außerhalb des Chips enthält (ohne --force)</translation>
    </message>
    <message>
        <source>le port série ne peut pas être ouvert : rien n&apos;a été envoyé</source>
        <translation>der serielle Port lässt sich nicht öffnen: es wurde nichts gesendet</translation>
    </message>
    <message>
        <source>fait, mais pas entièrement vérifiable : protection du code, la mémoire programme se lit 0000</source>
        <translation>fertig, aber nicht vollständig verifizierbar: Codeschutz, der Programmspeicher wird als 0000 gelesen</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant l&apos;effacement : le circuit n&apos;est peut-être pas effacé. Rebranchez le programmateur, puis recommencez.</source>
        <translation>Die Verbindung zum Programmiergerät (%1) wurde während des Löschens unterbrochen: Der Chip ist möglicherweise nicht gelöscht. Schließen Sie das Programmiergerät wieder an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ajoutez --force pour le programmer quand même.</source>
        <translation>Fügen Sie --force hinzu, um sie trotzdem zu programmieren.</translation>
    </message>
    <message>
        <source>Le désassemblage n&apos;a pas pu être écrit en entier sur la sortie standard.</source>
        <translation>Die Disassemblierung konnte nicht vollständig auf die Standardausgabe geschrieben werden.</translation>
    </message>
    <message>
        <source>Ajoutez --verify-before-protect pour vérifier la mémoire programme avant de la protéger.</source>
        <translation>Fügen Sie --verify-before-protect hinzu, um den Programmspeicher vor dem Schützen zu verifizieren.</translation>
    </message>
    <message>
        <source>démarrage</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>le programme n&apos;a pas pu être lancé</source>
        <translation>das Programm konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>arrêté avant la fin</source>
        <translation>vor dem Ende abgebrochen</translation>
    </message>
    <message>
        <source>terminé</source>
        <translation>fertig</translation>
    </message>
    <message>
        <source>échec</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>Résumé :</source>
        <translation>Zusammenfassung:</translation>
    </message>
    <message>
        <source>Tous les ports ont réussi.</source>
        <translation>Alle Ports erfolgreich.</translation>
    </message>
    <message>
        <source>Ports en échec : %1</source>
        <translation>Fehlgeschlagene Ports: %1</translation>
    </message>
    <message>
        <source>Ports faits, mais pas entièrement vérifiables : %1</source>
        <translation>Ports fertig, aber nicht vollständig verifizierbar: %1</translation>
    </message>
    <message>
        <source>Les ports %1 et %2 écriraient le même fichier %3 : choisissez d&apos;autres noms.</source>
        <translation>Die Ports %1 und %2 würden dieselbe Datei %3 schreiben: Wählen Sie andere Namen.</translation>
    </message>
    <message>
        <source>%1: le fichier %2 serait le port %3 : choisissez un autre nom.</source>
        <translation>%1: Die Datei %2 wäre der Port %3: Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Plusieurs --port ne s&apos;emploient qu&apos;avec une action, pas avec la fenêtre.</source>
        <translation>Mehrere --port sind nur mit einer Aktion möglich, nicht mit dem Fenster.</translation>
    </message>
    <message>
        <source>--disassemble n&apos;emploie pas le programmateur : donnez-le sans --port.</source>
        <translation>--disassemble verwendet das Programmiergerät nicht: Geben Sie es ohne --port an.</translation>
    </message>
    <message>
        <source>Le port %1 est donné deux fois.</source>
        <translation>Der Port %1 ist mehrfach angegeben.</translation>
    </message>
    <message>
        <source>%1 et %2 sont le même port : il est donné deux fois.</source>
        <translation>%1 und %2 sind derselbe Port: Er ist mehrfach angegeben.</translation>
    </message>
    <message>
        <source>Les ports %1 et %2 donneraient les mêmes noms de fichier : nommez-les autrement.</source>
        <translation>Die Ports %1 und %2 ergäben dieselben Dateinamen: Benennen Sie sie anders.</translation>
    </message>
    <message>
        <source>Avec plusieurs ports, --read enregistre un fichier par port (le nom du port avant l&apos;extension) : %1 ne convient pas.</source>
        <translation>Bei mehreren Ports speichert --read eine Datei je Port (mit dem Namen des Ports vor der Endung): %1 ist dafür nicht geeignet.</translation>
    </message>
    <message>
        <source>Avec plusieurs ports, --trace écrit un fichier par port (le nom du port avant l&apos;extension) : %1 ne convient pas.</source>
        <translation>Bei mehreren Ports schreibt --trace eine Datei je Port (mit dem Namen des Ports vor der Endung): %1 ist dafür nicht geeignet.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>%1 existe déjà : ajoutez --force pour le remplacer.</source>
        <translation>%1 existiert bereits: Fügen Sie --force hinzu, um die Datei zu ersetzen.</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (tube, périphérique ou socket)</source>
        <translation>es ist keine normale Datei (Pipe, Gerät oder Socket)</translation>
    </message>
    <message>
        <source>%1 : le dossier n&apos;existe pas</source>
        <translation>%1: Der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>%1 existe déjà : il est apparu pendant la lecture, qui n&apos;a pas été enregistrée. Ajoutez --force pour le remplacer.</source>
        <translation>%1 existiert bereits: Die Datei ist während des Auslesens entstanden, das nicht gespeichert wurde. Fügen Sie --force hinzu, um sie zu ersetzen.</translation>
    </message>
    <message>
        <source>écriture</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>lecture</source>
        <translation>Auslesen</translation>
    </message>
    <message>
        <source>vérification</source>
        <translation>Verifizieren</translation>
    </message>
    <message>
        <source>Le fichier de trace %1 est %2 : choisissez-en un autre.</source>
        <translation>Die Mitschnittdatei %1 ist %2: Wählen Sie eine andere.</translation>
    </message>
    <message>
        <source>aussi le fichier où --read enregistre</source>
        <translation>auch die Datei, in die --read speichert</translation>
    </message>
    <message>
        <source>aussi le fichier HEX que la fenêtre ouvre</source>
        <translation>auch die HEX-Datei, die das Fenster öffnet</translation>
    </message>
    <message>
        <source>aussi le fichier HEX de la commande</source>
        <translation>auch die HEX-Datei des Befehls</translation>
    </message>
    <message>
        <source>le port du programmateur, qui prendrait la trace pour des commandes</source>
        <translation>der Port des Programmiergeräts, der den Mitschnitt für Befehle halten würde</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de trace %1 : %2</source>
        <translation>Die Mitschnittdatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Le fichier de trace %1 existe déjà : ajoutez --force pour le remplacer.</source>
        <translation>Die Mitschnittdatei %1 existiert bereits: Fügen Sie --force hinzu, um sie zu ersetzen.</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>plus personne ne lisait</source>
        <translation>niemand las mehr mit</translation>
    </message>
    <message>
        <source>fichier trop volumineux</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>erreur E/S %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>%1 et %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>Efface le chip, le programme avec ce fichier, puis vérifie ce qui a été écrit.</source>
        <translation>Löscht den Chip, programmiert ihn mit dieser Datei und verifiziert dann, was geschrieben wurde.</translation>
    </message>
    <message>
        <source>effacement</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Efface le chip.</source>
        <translation>Löscht den Chip.</translation>
    </message>
    <message>
        <source>sortie.hex</source>
        <translation>ausgabe.hex</translation>
    </message>
    <message>
        <source>Lit le chip et l&apos;enregistre dans ce fichier (un fichier existant n&apos;est remplacé qu&apos;avec --force).</source>
        <translation>Liest den Chip aus und speichert ihn in dieser Datei (eine existierende Datei wird nur mit --force ersetzt).</translation>
    </message>
    <message>
        <source>Compare le chip avec ce fichier, sans rien écrire.</source>
        <translation>Vergleicht den Chip mit dieser Datei, ohne etwas zu schreiben.</translation>
    </message>
    <message>
        <source>Vérifie que le chip est effacé, sans rien écrire : la mémoire programme, les ID et CONFIG1 à 3FFF, les deux bits de CONFIG2 à 1. Code de sortie 0 si le circuit est vierge, 1 sinon.</source>
        <translation>Prüft, ob der Chip gelöscht ist, ohne etwas zu schreiben: Programmspeicher, IDs und CONFIG1 auf 3FFF, die zwei Bits von CONFIG2 auf 1. Exit-Code 0, wenn der Chip leer ist, sonst 1.</translation>
    </message>
    <message>
        <source>contrôle d&apos;effacement</source>
        <translation>Leertest</translation>
    </message>
    <message>
        <source>Affiche la mémoire programme de ce fichier en instructions du PIC, une ligne par mot, les mots vierges (3FFF) omis, comme gpdasm -p p16f88 : adresse, mot, instruction et opérandes. N&apos;emploie pas le programmateur.</source>
        <translation>Zeigt den Programmspeicher dieser Datei als PIC-Befehle an, eine Zeile je Wort, leere Wörter (3FFF) ausgelassen, wie gpdasm -p p16f88: Adresse, Wort, Befehl und Operanden. Verwendet das Programmiergerät nicht.</translation>
    </message>
    <message numerus="yes">
        <source>%n n&apos;ont pas pu être écrites (%1)</source>
        <translation>
            <numerusform>konnte %n nicht geschrieben werden (%1)</numerusform>
            <numerusform>konnten %n nicht geschrieben werden (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ont été abandonnées, le lecteur ne suivait pas</source>
        <translation>
            <numerusform>wurde %n verworfen, weil der Leser nicht mitkam</numerusform>
            <numerusform>wurden %n verworfen, weil der Leser nicht mitkam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>trace incomplète : sur les %n lignes de %1, %2.</source>
        <translation>
            <numerusform>unvollständiger Mitschnitt: Von %n Zeile in %1 %2.</numerusform>
            <numerusform>unvollständiger Mitschnitt: Von den %n Zeilen in %1 %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>Plusieurs programmateurs à la fois, un résumé à la fin :
  valdrix --program blink.hex --port /dev/ttyUSB0 --port /dev/ttyUSB1
  Résumé :
  /dev/ttyUSB0  Programmation et vérification réussies  (6,1 s)
  /dev/ttyUSB1  Erreur de programmation à l&apos;adresse 0050  (1,0 s)
  Ports en échec : /dev/ttyUSB1</source>
        <translation>Mehrere Programmiergeräte gleichzeitig, mit einer Zusammenfassung am Ende:
  valdrix --program blink.hex --port /dev/ttyUSB0 --port /dev/ttyUSB1
  Zusammenfassung:
  /dev/ttyUSB0  Programmierung und Verifizierung erfolgreich  (6,1 s)
  /dev/ttyUSB1  Programmierfehler an Adresse 0050  (1,0 s)
  Fehlgeschlagene Ports: /dev/ttyUSB1</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a percentage: 25 %</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Programmateur de PIC 16F88 relié à un port série.

Sans action, la fenêtre s&apos;ouvre. Une action (--program, --verify, --read,
--erase, --blank-check ou --disassemble, une seule à la fois) travaille sans
fenêtre ni écran : l&apos;avancement et le résultat s&apos;affichent sur la sortie
d&apos;erreur, le désassemblage sur la sortie standard.
Exemple : valdrix --port /dev/ttyUSB0 --program blink.hex</source>
        <translation>PIC-16F88-Programmiergerät an einem seriellen Port.

Ohne Aktion öffnet sich das Fenster. Eine Aktion (--program, --verify, --read,
--erase, --blank-check oder --disassemble, jeweils nur eine) arbeitet ohne
Fenster und ohne Bildschirm: Fortschritt und Ergebnis erscheinen auf der
Standardfehlerausgabe, die Disassemblierung auf der Standardausgabe.
Beispiel: valdrix --port /dev/ttyUSB0 --program blink.hex</translation>
    </message>
    <message>
        <source>--serial-format, --serial-size et --serial-file ne s&apos;emploient qu&apos;avec --serial.</source>
        <translation>--serial-format, --serial-size und --serial-file werden nur mit --serial verwendet.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial : « %1 » (ADRESSE,DÉBUT[,PAS] : l&apos;adresse en hexadécimal, le début et le pas en décimal, par exemple 0F00,1000).</source>
        <translation>Ungültiger Wert für --serial: „%1“ (ADRESSE,START[,SCHRITT]: die Adresse hexadezimal, Start und Schrittweite dezimal, zum Beispiel 0F00,1000).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial-format : « %1 » (retlw, word ou id).</source>
        <translation>Ungültiger Wert für --serial-format: „%1“ (retlw, word oder id).</translation>
    </message>
    <message>
        <source>--serial-size ne s&apos;emploie pas avec --serial-format id (quatre emplacements ID, 16 bits).</source>
        <translation>--serial-size wird nicht mit --serial-format id verwendet (vier ID-Speicherplätze, 16 Bit).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial-size : « %1 » (de 1 à %2).</source>
        <translation>Ungültiger Wert für --serial-size: „%1“ (1 bis %2).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial-claimed : « %1 ».</source>
        <translation>Ungültiger Wert für --serial-claimed: „%1“.</translation>
    </message>
    <message>
        <source>Avec --program : écrit un numéro de série dans chaque chip, DÉBUT pour le premier, puis de PAS en PAS (1 par défaut). Le prochain numéro est gardé dans un fichier compteur à côté du fichier HEX (fichier.hex.serial) : une fois ce fichier fait, il fait foi et DÉBUT n&apos;est plus lu. Un numéro ne compte qu&apos;après un chip programmé et vérifié ; celui d&apos;un chip en échec passe au suivant.</source>
        <translation>Mit --program: schreibt in jeden Chip eine Seriennummer, START für den ersten, dann in Schritten von SCHRITT (Standardwert 1). Die nächste Nummer steht in einer Zählerdatei neben der HEX-Datei (datei.hex.serial): Sobald diese Datei existiert, ist sie maßgeblich, und START wird nicht mehr gelesen. Eine Nummer zählt erst nach einem programmierten und verifizierten Chip; die Nummer eines fehlgeschlagenen Chips geht an den nächsten.</translation>
    </message>
    <message>
        <source>ADRESSE,DÉBUT[,PAS]</source>
        <translation>ADRESSE,START[,SCHRITT]</translation>
    </message>
    <message>
        <source>Forme du numéro : retlw (par défaut), ses octets, le plus fort d&apos;abord, en instructions RETLW (34xx) à partir de l&apos;ADRESSE, que le programme lit par un appel de table ; word, ses mots de 14 bits, le plus fort d&apos;abord ; id, 16 bits dans les quatre emplacements ID, quatre bits chacun, comme __IDLOCS de gpasm (l&apos;ADRESSE est alors ignorée).</source>
        <translation>Form der Nummer: retlw (Standard), ihre Bytes, das höchstwertige zuerst, als RETLW-Befehle (34xx) ab ADRESSE, die das Programm mit einem Tabellenaufruf liest; word, ihre 14-Bit-Wörter, das höchstwertige zuerst; id, 16 Bit in den vier ID-Speicherplätzen, je vier Bit, wie __IDLOCS von gpasm (ADRESSE wird dann ignoriert).</translation>
    </message>
    <message>
        <source>Taille du numéro : en octets pour retlw (2 par défaut), en mots pour word (1 par défaut).</source>
        <translation>Größe der Nummer: in Bytes bei retlw (Standardwert 2), in Wörtern bei word (Standardwert 1).</translation>
    </message>
    <message>
        <source>Le fichier compteur des numéros de série, à la place de fichier.hex.serial.</source>
        <translation>Die Zählerdatei der Seriennummern, anstelle von datei.hex.serial.</translation>
    </message>
    <message>
        <source>Avec --program : ajoute à ce fichier une ligne JSON par chip (JSON Lines) : l&apos;heure, le port, le nom et le SHA-256 du fichier HEX, les mots de configuration écrits, l&apos;identifiant et la révision lus, le numéro de série, le résultat (texte et code de sortie) et la durée. Le fichier n&apos;est jamais réécrit ; s&apos;il ne peut pas être écrit, rien n&apos;est envoyé.</source>
        <translation>Mit --program: hängt an diese Datei eine JSON-Zeile je Chip an (JSON Lines): die Uhrzeit, den Port, Name und SHA-256 der HEX-Datei, die geschriebenen Konfigurationswörter, die ausgelesene Device-ID und Revision, die Seriennummer, das Ergebnis (Text und Exit-Code) und die Dauer. Die Datei wird nie neu geschrieben; kann sie nicht geschrieben werden, wird nichts gesendet.</translation>
    </message>
    <message>
        <source>Après chaque chip, attend Entrée pour le suivant (q pour finir) et refait la même commande, le numéro de série suivant ; un résumé à la fin.</source>
        <translation>Wartet nach jedem Chip auf die Eingabetaste für den nächsten (q zum Beenden) und führt denselben Befehl erneut aus, mit der nächsten Seriennummer; am Ende eine Zusammenfassung.</translation>
    </message>
    <message>
        <source>--serial et --log ne s&apos;emploient qu&apos;avec --program.</source>
        <translation>--serial und --log werden nur mit --program verwendet.</translation>
    </message>
    <message>
        <source>--repeat ne s&apos;emploie qu&apos;avec --program, --verify, --erase ou --blank-check.</source>
        <translation>--repeat wird nur mit --program, --verify, --erase oder --blank-check verwendet.</translation>
    </message>
    <message>
        <source>--log attend un nom de fichier.</source>
        <translation>--log erwartet einen Dateinamen.</translation>
    </message>
    <message>
        <source>Réussis : %1, en échec : %2</source>
        <translation>Erfolgreich: %1, fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>Insérez le circuit suivant puis appuyez sur Entrée (q pour finir)</source>
        <translation>Setzen Sie den nächsten Chip ein und drücken Sie die Eingabetaste (q zum Beenden)</translation>
    </message>
    <message>
        <source>Fin de la série : %1 programmés, %2 en échec.</source>
        <translation>Ende der Serie: %1 programmiert, %2 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Numéros de série employés : %1</source>
        <translation>Verwendete Seriennummern: %1</translation>
    </message>
    <message>
        <source>L&apos;extension du programmateur de Valdrix (son propre micrologiciel) : EEPROM de données écrite et lue, blocs vierges non envoyés, ligne à 500000 bauds, erreurs nommées au mot près. auto : quand le programmateur s&apos;annonce à l&apos;ouverture du port (par défaut) ; on : toujours (un programmateur qui ne répond pas garde le protocole d&apos;origine) ; off : jamais. Sans cette option : le choix de la fenêtre (Programmer &gt; Port &gt; Extension de Valdrix).</source>
        <translation>Die Erweiterung des Valdrix-Programmiergeräts (seine eigene Firmware): Daten-EEPROM geschrieben und ausgelesen, leere Blöcke nicht gesendet, eine Leitung mit 500000 Baud, Fehler wortgenau benannt. auto: wenn sich das Programmiergerät beim Öffnen des Ports meldet (Standard); on: immer (ein Programmiergerät, das nicht antwortet, behält das ursprüngliche Protokoll); off: nie. Ohne diese Option: die Wahl im Fenster (Programmiergerät &gt; Port &gt; Valdrix-Erweiterung).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --extensions : « %1 » (auto, on ou off).</source>
        <translation>Ungültiger Wert für --extensions: „%1“ (auto, on oder off).</translation>
    </message>
    <message>
        <source>Numéro de série : %1</source>
        <translation>Seriennummer: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::image</name>
    <message>
        <source>Ligne %1 : %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n octets de données</source>
        <translation>
            <numerusform>%n Datenbyte</numerusform>
            <numerusform>%n Datenbytes</numerusform>
        </translation>
    </message>
    <message>
        <source>enregistrement trop court (%1 caractères, %2 au moins)</source>
        <translation>Datensatz zu kurz (%1 Zeichen, mindestens %2)</translation>
    </message>
    <message>
        <source>longueur incorrecte pour %1 (%2 caractères attendus, plus de %3 lus)</source>
        <translation>falsche Länge für %1 (%2 Zeichen erwartet, mehr als %3 gelesen)</translation>
    </message>
    <message>
        <source>longueur incorrecte pour %1 (%2 caractères attendus, %3 lus)</source>
        <translation>falsche Länge für %1 (%2 Zeichen erwartet, %3 gelesen)</translation>
    </message>
    <message>
        <source>somme de contrôle incorrecte (lue %1, calculée %2)</source>
        <translation>falsche Prüfsumme (gelesen %1, berechnet %2)</translation>
    </message>
    <message>
        <source>le code de début « : » manque</source>
        <translation>der Startcode „:“ fehlt</translation>
    </message>
    <message>
        <source>caractère non hexadécimal en position %1</source>
        <translation>nicht hexadezimales Zeichen an Position %1</translation>
    </message>
    <message>
        <source>ligne trop longue</source>
        <translation>Zeile zu lang</translation>
    </message>
    <message>
        <source>type d&apos;enregistrement inconnu (%1)</source>
        <translation>unbekannter Datensatztyp (%1)</translation>
    </message>
    <message>
        <source>enregistrement d&apos;adresse étendue de %1 au lieu de 2</source>
        <translation>Datensatz für erweiterte Adresse mit %1 statt 2</translation>
    </message>
    <message>
        <source>Le fichier a été raccourci pendant sa lecture</source>
        <translation>Die Datei wurde während des Lesens gekürzt</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas d&apos;enregistrement de fin : il est peut-être incomplet</source>
        <translation>Die Datei %1 hat keinen End-of-File-Datensatz: Sie ist möglicherweise unvollständig</translation>
    </message>
    <message>
        <source>Le fichier %1 continue après son enregistrement de fin, à la ligne %2 : la suite n&apos;est pas chargée. Deux fichiers ont-ils été mis bout à bout ?</source>
        <translation>Die Datei %1 geht nach ihrem End-of-File-Datensatz weiter, in Zeile %2: Der Rest wird nicht geladen. Wurden zwei Dateien aneinandergehängt?</translation>
    </message>
    <message numerus="yes">
        <source>Le fichier %1 contient %n octets de données hors de la mémoire du PIC 16F88 : ils ne seront pas programmés. Ce fichier est-il fait pour ce circuit ?</source>
        <translation>
            <numerusform>Die Datei %1 enthält %n Datenbyte außerhalb des Speichers des PIC 16F88: Es wird nicht programmiert. Ist diese Datei für diesen Chip gedacht?</numerusform>
            <numerusform>Die Datei %1 enthält %n Datenbytes außerhalb des Speichers des PIC 16F88: Sie werden nicht programmiert. Ist diese Datei für diesen Chip gedacht?</numerusform>
        </translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>„%1“ ist kein gültiger Ganzzahlwert</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>dossier introuvable</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Fichier introuvable</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Nom de fichier incorrect</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Trop de fichiers ouverts</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Accès au fichier refusé</source>
        <translation>Zugriff auf die Datei verweigert</translation>
    </message>
    <message>
        <source>Disque plein</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Fichier trop volumineux</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Disque protégé en écriture</source>
        <translation>Datenträger schreibgeschützt</translation>
    </message>
    <message>
        <source>Erreur E/S %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (tube, périphérique ou socket)</source>
        <translation>es ist keine normale Datei (Pipe, Gerät oder Socket)</translation>
    </message>
</context>
<context>
    <name>valdrix::link</name>
    <message>
        <source>Une commande du programmateur est déjà en cours : attendez qu&apos;elle se termine.</source>
        <translation>Ein Befehl des Programmiergeräts läuft bereits: Warten Sie, bis er beendet ist.</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant la commande, qui n&apos;est pas allée à son terme : le circuit peut être à moitié programmé. Rebranchez le programmateur, puis recommencez.</source>
        <translation>Die Verbindung zum Programmiergerät (%1) wurde während des Befehls unterbrochen, der nicht zu Ende ausgeführt wurde: Der Chip ist möglicherweise nur teilweise programmiert. Schließen Sie das Programmiergerät wieder an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant la lecture du circuit, qui n&apos;est pas allée à son terme. Une lecture ne modifie pas le circuit. Rebranchez le programmateur, puis recommencez.</source>
        <translation>Die Verbindung zum Programmiergerät (%1) wurde während des Auslesens des Chips unterbrochen, das nicht zu Ende ausgeführt wurde. Auslesen verändert den Chip nicht. Schließen Sie das Programmiergerät wieder an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>Name zu lang</translation>
    </message>
    <message>
        <source>argument invalide</source>
        <translation>ungültiges Argument</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>trop de niveaux de liens symboliques</source>
        <translation>zu viele Ebenen symbolischer Links</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>ein Teil des Pfads ist kein Ordner</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>schreibgeschütztes Dateisystem</translation>
    </message>
    <message>
        <source>ressource temporairement indisponible</source>
        <translation>Ressource vorübergehend nicht verfügbar</translation>
    </message>
    <message>
        <source>appel système interrompu</source>
        <translation>unterbrochener Systemaufruf</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>nicht genügend Speicher</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>zu viele offene Dateien</translation>
    </message>
    <message>
        <source>fichier occupé</source>
        <translation>Datei belegt</translation>
    </message>
    <message>
        <source>valeur trop grande</source>
        <translation>Wert zu groß</translation>
    </message>
    <message>
        <source>erreur système %1, %2</source>
        <translation>Systemfehler %1, %2</translation>
    </message>
    <message>
        <source>Le port %1 n&apos;existe pas : vérifiez que le programmateur est branché et le nom du port (menu Programmer &gt; Port, ou option --port).</source>
        <translation>Der Port %1 existiert nicht: Prüfen Sie, ob das Programmiergerät angeschlossen ist und der Name des Ports stimmt (Menü Programmiergerät &gt; Port oder Option --port).</translation>
    </message>
    <message>
        <source>Accès au port %1 refusé : ajoutez votre compte au groupe dialout (sudo usermod -aG dialout $USER), puis fermez la session et reconnectez-vous.</source>
        <translation>Zugriff auf den Port %1 verweigert: Fügen Sie Ihr Benutzerkonto der Gruppe dialout hinzu (sudo usermod -aG dialout $USER), melden Sie sich dann ab und wieder an.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un port série : choisissez le périphérique du programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).</source>
        <translation>%1 ist kein serieller Port: Wählen Sie das Gerät des Programmiergeräts (zum Beispiel /dev/ttyUSB0 oder /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>Le port %1 est déjà utilisé par un autre programme : fermez-le, puis réessayez.</source>
        <translation>Der Port %1 wird bereits von einem anderen Programm verwendet: Schließen Sie es und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Le port %1 ne peut pas être ouvert : %2.</source>
        <translation>Der Port %1 lässt sich nicht öffnen: %2.</translation>
    </message>
    <message>
        <source>%1 refuse les réglages d&apos;un port série (%2) : choisissez le périphérique du programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).</source>
        <translation>%1 lehnt die Einstellungen eines seriellen Ports ab (%2): Wählen Sie das Gerät des Programmiergeräts (zum Beispiel /dev/ttyUSB0 oder /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>le dossier n&apos;existe pas</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>le disque est en lecture seule</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>aucun programme ne lit ce tube : lancez d&apos;abord celui qui le lit</source>
        <translation>kein Programm liest aus dieser Pipe: Starten Sie zuerst das lesende Programm</translation>
    </message>
    <message>
        <source>erreur E/S %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de trace %1 : %2</source>
        <translation>Die Mitschnittdatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>La ligne plus rapide n&apos;a pas répondu : retour à 19200 bauds.</source>
        <translation>Die schnellere Leitung hat nicht geantwortet: zurück auf 19200 Baud.</translation>
    </message>
</context>
<context>
    <name>valdrix::ops</name>
    <message>
        <source>Le circuit est vierge</source>
        <translation>Der Chip ist leer</translation>
    </message>
    <message>
        <source>Le circuit est protégé (protection du code) : sa mémoire programme se lit 0000 et ne peut pas être contrôlée. Effacez-le d&apos;abord, puis recommencez.</source>
        <translation>Der Chip ist geschützt (Codeschutz): Sein Programmspeicher wird als 0000 gelesen und kann nicht geprüft werden. Löschen Sie ihn zuerst und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>« %1 » : CHAMP=VALEUR attendu, par exemple FOSC=HS.</source>
        <translation>„%1“: FELD=WERT erwartet, zum Beispiel FOSC=HS.</translation>
    </message>
    <message>
        <source>Champ de configuration inconnu : « %1 ». Champs valables : %2.</source>
        <translation>Unbekanntes Konfigurationsfeld: „%1“. Gültige Felder: %2.</translation>
    </message>
    <message>
        <source>Valeur inconnue pour %1 : « %2 ». Valeurs valables : %3.</source>
        <translation>Unbekannter Wert für %1: „%2“. Gültige Werte: %3.</translation>
    </message>
    <message>
        <source>« %1 » : quatre mots hexadécimaux de 0 à 3FFF séparés par des virgules attendus, par exemple 1,A,2,B.</source>
        <translation>„%1“: vier hexadezimale Wörter von 0 bis 3FFF, durch Kommas getrennt, erwartet, zum Beispiel 1,A,2,B.</translation>
    </message>
    <message>
        <source>L&apos;image protège la mémoire programme (CP) : une fois programmé, le circuit ne pourra plus être relu ni vérifié ; seul un effacement lève la protection.</source>
        <translation>Das Abbild schützt den Programmspeicher (CP): Einmal programmiert, lässt sich der Chip weder auslesen noch verifizieren; nur Löschen hebt den Schutz auf.</translation>
    </message>
    <message>
        <source>L&apos;image protège l&apos;EEPROM de données (CPD) : une fois programmée, elle ne pourra plus être relue ni vérifiée ; seul un effacement lève la protection.</source>
        <translation>Das Abbild schützt das Daten-EEPROM (CPD): Einmal programmiert, lässt es sich weder auslesen noch verifizieren; nur Löschen hebt den Schutz auf.</translation>
    </message>
    <message>
        <source>%1 : %2, révision %3</source>
        <translation>%1: %2, Revision %3</translation>
    </message>
    <message>
        <source>%1 : %2, révision %3, pas un PIC16F88</source>
        <translation>%1: %2, Revision %3, kein PIC16F88</translation>
    </message>
    <message>
        <source>%1 : aucun circuit n&apos;a répondu</source>
        <translation>%1: kein Chip hat geantwortet</translation>
    </message>
    <message>
        <source>%1 : circuit inconnu</source>
        <translation>%1: unbekannter Chip</translation>
    </message>
    <message>
        <source>Le circuit est un PIC16F87 (identifiant %1), pas un PIC16F88 : il n&apos;a pas d&apos;entrées analogiques.</source>
        <translation>Der Chip ist ein PIC16F87 (Device-ID %1), kein PIC16F88: Er hat keine Analogeingänge.</translation>
    </message>
    <message>
        <source>Aucun circuit n&apos;a répondu (identifiant %1). Vérifiez qu&apos;un PIC16F88 est dans le support et dans le bon sens, le câblage, l&apos;alimentation, et que la tension de programmation arrive sur MCLR/VPP.</source>
        <translation>Kein Chip hat geantwortet (Device-ID %1). Prüfen Sie, ob ein PIC16F88 richtig herum im Sockel steckt, außerdem die Verdrahtung, die Stromversorgung und ob die Programmierspannung an MCLR/VPP ankommt.</translation>
    </message>
    <message>
        <source>Identifiant %1 : circuit inconnu, ce n&apos;est pas un PIC16F88.</source>
        <translation>Device-ID %1: unbekannter Chip, kein PIC16F88.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne contient aucune donnée à programmer</source>
        <translation>Die Datei %1 enthält keine Daten zum Programmieren</translation>
    </message>
    <message>
        <source>ZONE PROGRAMME</source>
        <translation>PROGRAMMIERUNG LÄUFT</translation>
    </message>
    <message>
        <source>LECTURE EN COURS</source>
        <translation>AUSLESEN LÄUFT</translation>
    </message>
    <message>
        <source>RESULTAT DE LA LECTURE</source>
        <translation>ERGEBNIS DES AUSLESENS</translation>
    </message>
    <message>
        <source>VÉRIFICATION EN COURS</source>
        <translation>VERIFIZIERUNG LÄUFT</translation>
    </message>
    <message>
        <source>CONTRÔLE DE L&apos;EFFACEMENT EN COURS</source>
        <translation>LEERTEST LÄUFT</translation>
    </message>
    <message>
        <source>Programmation réussie</source>
        <translation>Programmierung erfolgreich</translation>
    </message>
    <message>
        <source>Erreur de programmation à l&apos;adresse %1</source>
        <translation>Programmierfehler an Adresse %1</translation>
    </message>
    <message>
        <source>Chip effacé</source>
        <translation>Chip gelöscht</translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer le chip</source>
        <translation>Chip kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Lecture complète</source>
        <translation>Auslesen abgeschlossen</translation>
    </message>
    <message>
        <source>Lecture complète
Mémoire programme protégée : elle se lit 0000, l&apos;image lue n&apos;est pas une sauvegarde utilisable du programme.</source>
        <translation>Auslesen abgeschlossen
Programmspeicher geschützt: Er wird als 0000 gelesen, das ausgelesene Abbild ist keine brauchbare Sicherung des Programms.</translation>
    </message>
    <message numerus="yes">
        <source>%n blocs sur %1</source>
        <translation>
            <numerusform>%n von %1 Blöcken</numerusform>
            <numerusform>%n von %1 Blöcken</numerusform>
        </translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; la configuration n&apos;a pas pu être relue après la programmation avec protection.</source>
        <translation>Die Verifizierung ohne Schutz war erfolgreich; die Konfiguration ließ sich nach dem Programmieren mit Schutz nicht zurücklesen.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; relue après la programmation avec protection, la configuration montre que la protection n&apos;a pas pris.</source>
        <translation>Die Verifizierung ohne Schutz war erfolgreich; nach dem Programmieren mit Schutz zurückgelesen, zeigt die Konfiguration, dass der Schutz nicht wirksam geworden ist.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; relue après la programmation avec protection, la configuration n&apos;est pas celle de l&apos;image.</source>
        <translation>Die Verifizierung ohne Schutz war erfolgreich; nach dem Programmieren mit Schutz zurückgelesen, ist die Konfiguration nicht die des Abbilds.</translation>
    </message>
    <message>
        <source>Première programmation, sans protection : le chip n&apos;est pas protégé.</source>
        <translation>Erste Programmierung, ohne Schutz: Der Chip ist nicht geschützt.</translation>
    </message>
    <message>
        <source>Le chip n&apos;a pas été protégé : il reste programmé sans protection.</source>
        <translation>Der Chip wurde nicht geschützt: Er bleibt ohne Schutz programmiert.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; la programmation avec protection a échoué.</source>
        <translation>Die Verifizierung ohne Schutz war erfolgreich; die Programmierung mit Schutz ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Vérifié sans protection, puis effacé et programmé de nouveau avec la protection.</source>
        <translation>Ohne Schutz verifiziert, dann gelöscht und mit dem Schutz erneut programmiert.</translation>
    </message>
    <message>
        <source>Pas de réponse du programmateur</source>
        <translation>Keine Antwort vom Programmiergerät</translation>
    </message>
    <message>
        <source>Programmation réussie, mémoire programme non vérifiable</source>
        <translation>Programmierung erfolgreich, Programmspeicher nicht verifizierbar</translation>
    </message>
    <message>
        <source>Configuration vérifiée, mémoire programme non vérifiable</source>
        <translation>Konfiguration verifiziert, Programmspeicher nicht verifizierbar</translation>
    </message>
    <message>
        <source>Programmation et vérification réussies</source>
        <translation>Programmierung und Verifizierung erfolgreich</translation>
    </message>
    <message>
        <source>Vérification réussie</source>
        <translation>Verifizierung erfolgreich</translation>
    </message>
    <message>
        <source>Erreur de vérification à l&apos;adresse %1 : lu %2, attendu %3</source>
        <translation>Verifizierungsfehler an Adresse %1: gelesen %2, erwartet %3</translation>
    </message>
    <message>
        <source>Le circuit est protégé (protection du code), l&apos;image ne le protège pas : sa mémoire programme se lit 0000 et n&apos;a pas été comparée.</source>
        <translation>Der Chip ist geschützt (Codeschutz), das Abbild schützt ihn nicht: Sein Programmspeicher wird als 0000 gelesen und wurde nicht verglichen.</translation>
    </message>
    <message>
        <source>Mémoire programme protégée : seule la configuration a été vérifiée</source>
        <translation>Programmspeicher geschützt: Nur die Konfiguration wurde verifiziert</translation>
    </message>
    <message>
        <source>%1 : lu %2, attendu %3</source>
        <translation>%1: gelesen %2, erwartet %3</translation>
    </message>
    <message numerus="yes">
        <source>Le circuit n&apos;est pas vierge : mot %1 = %2 (%n mots utilisés)</source>
        <translation>
            <numerusform>Der Chip ist nicht leer: Wort %1 = %2 (%n Wort belegt)</numerusform>
            <numerusform>Der Chip ist nicht leer: Wort %1 = %2 (%n Wörter belegt)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Les %n octets de l&apos;EEPROM de données n&apos;ont pas été écrits : le programmateur n&apos;a pas de commande pour l&apos;EEPROM.</source>
        <translation>
            <numerusform>%n Byte des Daten-EEPROMs wurde nicht geschrieben: Das Programmiergerät hat keinen Befehl für das EEPROM.</numerusform>
            <numerusform>Die %n Bytes des Daten-EEPROMs wurden nicht geschrieben: Das Programmiergerät hat keinen Befehl für das EEPROM.</numerusform>
        </translation>
    </message>
    <message>
        <source>LECTURE INCOMPLÈTE : %1</source>
        <translation>AUSLESEN UNVOLLSTÄNDIG: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents</source>
        <translation>
            <numerusform>%n abweichendes Wort</numerusform>
            <numerusform>%n abweichende Wörter</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>et %n autres mots différents</source>
        <translation>
            <numerusform>und %n weiteres abweichendes Wort</numerusform>
            <numerusform>und %n weitere abweichende Wörter</numerusform>
        </translation>
    </message>
    <message>
        <source>Programmation arrêtée : le circuit est effacé, rien n&apos;y est écrit</source>
        <translation>Programmierung angehalten: Der Chip ist gelöscht, nichts wurde in ihn geschrieben</translation>
    </message>
    <message>
        <source>Programmation arrêtée à l&apos;adresse %1 : le circuit est à moitié programmé</source>
        <translation>Programmierung an Adresse %1 angehalten: Der Chip ist halb programmiert</translation>
    </message>
    <message>
        <source>Lecture arrêtée : %1</source>
        <translation>Auslesen angehalten: %1</translation>
    </message>
    <message>
        <source>Vérification arrêtée : %1</source>
        <translation>Verifizierung angehalten: %1</translation>
    </message>
    <message>
        <source>Vérification arrêtée : %1 ; le circuit est programmé, mais n&apos;a pas été vérifié</source>
        <translation>Verifizierung angehalten: %1; der Chip ist programmiert, wurde aber nicht verifiziert</translation>
    </message>
    <message>
        <source>Contrôle de l&apos;effacement arrêté : %1</source>
        <translation>Leertest angehalten: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::session</name>
    <message>
        <source>Pas de fichier ouvert</source>
        <translation>Keine Datei geöffnet</translation>
    </message>
    <message>
        <source>Fichier %1</source>
        <translation>Datei %1</translation>
    </message>
    <message>
        <source>Erreur inattendue</source>
        <translation>Unerwarteter Fehler</translation>
    </message>
    <message>
        <source>(modifié)</source>
        <translation>(geändert)</translation>
    </message>
    <message>
        <source>Fichier %1 (rechargé à %2)</source>
        <translation>Datei %1 (neu geladen um %2)</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être ouvert : l&apos;image affichée ne change pas.</source>
        <translation>Die Datei %1 konnte nicht geöffnet werden: Das angezeigte Abbild bleibt unverändert.</translation>
    </message>
    <message>
        <source>Fichier refusé : il n&apos;est ni programmé ni enregistré</source>
        <translation>Datei abgewiesen: Sie wird weder programmiert noch gespeichert</translation>
    </message>
    <message>
        <source>Le fichier %1 est refusé.</source>
        <translation>Die Datei %1 wird abgewiesen.</translation>
    </message>
    <message>
        <source>lecture.hex</source>
        <translation>ausgelesen.hex</translation>
    </message>
    <message>
        <source>lecture-%1.hex</source>
        <translation>ausgelesen-%1.hex</translation>
    </message>
    <message>
        <source>Le fichier %1 a été refusé : les tableaux n&apos;en montrent qu&apos;une partie, qui n&apos;est pas enregistrée.</source>
        <translation>Die Datei %1 wurde abgewiesen: Die Tabellen zeigen nur einen Teil davon, der nicht gespeichert wird.</translation>
    </message>
    <message>
        <source>La lecture est incomplète (%1) : les tableaux ne montrent qu&apos;une partie du circuit, qui n&apos;est pas enregistrée.</source>
        <translation>Das Auslesen ist unvollständig (%1): Die Tabellen zeigen nur einen Teil des Chips, der nicht gespeichert wird.</translation>
    </message>
    <message>
        <source>Journal %1 : %2</source>
        <translation>Chip-Protokoll %1: %2</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Fichier compteur %1 : %2</source>
        <translation>Zählerdatei %1: %2</translation>
    </message>
    <message>
        <source>impossible d&apos;écrire à côté de lui</source>
        <translation>daneben kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>verrouillé par un autre programme</source>
        <translation>von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <source>Le numéro de série irait dans les emplacements ID (2000-2003), que le fichier ou --id donnent déjà.</source>
        <translation>Die Seriennummer käme in die ID-Speicherplätze (2000-2003), die schon die Datei oder --id vorgeben.</translation>
    </message>
    <message>
        <source>Le numéro de série (%1-%2) sort de la mémoire programme (0000-0FFF).</source>
        <translation>Die Seriennummer (%1-%2) reicht über den Programmspeicher hinaus (0000-0FFF).</translation>
    </message>
    <message>
        <source>Le numéro de série (%1-%2) recouvre le mot %3, que le fichier emploie.</source>
        <translation>Die Seriennummer (%1-%2) überdeckt das Wort %3, das die Datei verwendet.</translation>
    </message>
    <message>
        <source>Le numéro de série %1 ne tient pas dans le format %2 (%3 au plus).</source>
        <translation>Die Seriennummer %1 passt nicht in das Format %2 (höchstens %3).</translation>
    </message>
    <message>
        <source>ligne illisible « %1 »</source>
        <translation>unlesbare Zeile „%1“</translation>
    </message>
    <message>
        <source>le prochain numéro (next) manque</source>
        <translation>die nächste Nummer (next) fehlt</translation>
    </message>
</context>
<context>
    <name>valdrix::settings</name>
    <message>
        <source>contenu abîmé</source>
        <translation>Inhalt beschädigt</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Le fichier de réglages %1 n&apos;a pas pu être lu (%2) : les réglages par défaut sont pris, dont le port %3.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden (%2): Die Standardeinstellungen werden verwendet, darunter der Port %3.</translation>
    </message>
</context>
</TS>
