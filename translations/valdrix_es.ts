<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>valdrix::app</name>
    <message>
        <source>Fichiers Intel HEX (*.hex *.ihex)</source>
        <translation>Archivos Intel HEX (*.hex *.ihex)</translation>
    </message>
    <message>
        <source>Tous les fichiers (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>hex files (*.hex)</source>
        <translation>Archivos HEX (*.hex)</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>La configuration de l&apos;image affichée a été modifiée.</source>
        <translation>Se ha modificado la configuración de la imagen mostrada.</translation>
    </message>
    <message>
        <source>Enregistrer les modifications ?</source>
        <translation>¿Desea guardar los cambios?</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Ignorer</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Le fichier %1 a changé sur le disque depuis qu&apos;il a été lu, et la configuration de l&apos;image affichée a été modifiée.</source>
        <translation>El archivo %1 ha cambiado en el disco desde que se leyó, y se ha modificado la configuración de la imagen mostrada.</translation>
    </message>
    <message>
        <source>Recharger le fichier (les modifications sont perdues) ou garder les modifications ?</source>
        <translation>¿Desea volver a cargar el archivo (se pierden los cambios) o conservar los cambios?</translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation>Volver a cargar</translation>
    </message>
    <message>
        <source>Garder les modifications</source>
        <translation>Conservar los cambios</translation>
    </message>
    <message>
        <source>Le fichier %1 a changé sur le disque depuis qu&apos;il a été lu : l&apos;enregistrer remplace ce qu&apos;il contient maintenant par l&apos;image affichée.</source>
        <translation>El archivo %1 ha cambiado en el disco desde que se leyó: al guardarlo, lo que contiene ahora se sustituye por la imagen mostrada.</translation>
    </message>
    <message>
        <source>Remplacer le fichier ?</source>
        <translation>¿Desea sustituir el archivo?</translation>
    </message>
    <message>
        <source>Remplacer</source>
        <translation>Sustituir</translation>
    </message>
    <message>
        <source>Programmer le circuit avec cette protection ?</source>
        <translation>¿Desea grabar el chip con esta protección?</translation>
    </message>
    <message>
        <source>Programmer</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Attente après ouverture</source>
        <translation>Espera tras la apertura</translation>
    </message>
    <message>
        <source>Millisecondes d&apos;attente après chaque ouverture du port, pour un programmateur qui redémarre à l&apos;ouverture (0 : aucune attente) :</source>
        <translation>Milisegundos de espera tras cada apertura del puerto, para un programador que se reinicia al abrirse el puerto (0: sin espera):</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas l&apos;adresse d&apos;un mot du PIC 16F88. Les adresses, en hexadécimal : mémoire programme 0000 à 0FFF, configuration 2000 à 200F, EEPROM 2100 à 21FF.</source>
        <translation>«%1» no es la dirección de una palabra del PIC 16F88. Las direcciones, en hexadecimal: memoria de programa 0000 a 0FFF, configuración 2000 a 200F, EEPROM 2100 a 21FF.</translation>
    </message>
    <message>
        <source>Aller à l&apos;adresse</source>
        <translation>Ir a la dirección</translation>
    </message>
    <message>
        <source>Adresse du mot, en hexadécimal (par exemple 0123, 2007 ou 2100) :</source>
        <translation>Dirección de la palabra, en hexadecimal (por ejemplo 0123, 2007 o 2100):</translation>
    </message>
    <message>
        <source>Une commande du programmateur est en cours : l&apos;arrêter laisse le circuit tel qu&apos;elle l&apos;a laissé.</source>
        <translation>Hay una orden del programador en curso: detenerla deja el chip tal como la orden lo haya dejado.</translation>
    </message>
    <message>
        <source>Arrêter la commande et fermer la fenêtre ?</source>
        <translation>¿Detener la orden y cerrar la ventana?</translation>
    </message>
    <message>
        <source>Arrêter et fermer</source>
        <translation>Detener y cerrar</translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>Écrire un numéro de série dans chaque circuit</source>
        <translation>Escribir un número de serie en cada chip</translation>
    </message>
    <message>
        <source>Adresse (hexadécimal) :</source>
        <translation>Dirección (hexadecimal):</translation>
    </message>
    <message>
        <source>Forme :</source>
        <translation>Forma:</translation>
    </message>
    <message>
        <source>Taille (octets pour retlw, mots pour word) :</source>
        <translation>Tamaño (bytes para retlw, palabras para word):</translation>
    </message>
    <message>
        <source>Prochain numéro :</source>
        <translation>Número siguiente:</translation>
    </message>
    <message>
        <source>Pas :</source>
        <translation>Paso:</translation>
    </message>
    <message>
        <source>Aucune image</source>
        <translation>Sin imagen</translation>
    </message>
    <message>
        <source>%1 (refusé)</source>
        <translation>%1 (rechazado)</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Arrête la commande en cours après la trame sur la ligne (Échap)</source>
        <translation>Detiene la orden en curso tras la trama que está en la línea (Esc)</translation>
    </message>
    <message>
        <source>%1 : ouvert</source>
        <translation>%1: abierto</translation>
    </message>
    <message>
        <source>%1 : fermé</source>
        <translation>%1: cerrado</translation>
    </message>
    <message>
        <source>protocole d&apos;origine</source>
        <translation>protocolo original</translation>
    </message>
    <message>
        <source>Programmateur : %1</source>
        <translation>Programador: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::app::AboutBox</name>
    <message>
        <source>Version %1, licence GPL-3.0-or-later</source>
        <translation>Versión %1, licencia GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 ou ultérieure</source>
        <translation>GNU General Public License, versión 3 o posterior</translation>
    </message>
    <message>
        <source>Programmateur de PIC 16F88</source>
        <translation>Programador de PIC 16F88</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>valdrix::app::ConfigWindow</name>
    <message>
        <source>Valdrix configuration du circuit</source>
        <translation>Valdrix configuración del chip</translation>
    </message>
    <message>
        <source>Mot de configuration 1</source>
        <translation>Palabra de configuración 1</translation>
    </message>
    <message>
        <source>Mot de configuration 2</source>
        <translation>Palabra de configuración 2</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identificación</translation>
    </message>
    <message>
        <source>Identifiant du circuit (%1)</source>
        <translation>Identificador del chip (%1)</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Emplacement ID (%1)</source>
        <translation>Posición ID (%1)</translation>
    </message>
    <message>
        <source>Emplacements ID (%1-%2) :</source>
        <translation>Posiciones ID (%1-%2):</translation>
    </message>
    <message>
        <source>%1 ne tient pas dans l&apos;emplacement ID %2 : le circuit en garde 14 bits, de 0000 à 3FFF. L&apos;emplacement n&apos;est pas changé.</source>
        <translation>%1 no cabe en la posición ID %2: el chip guarda 14 bits, de 0000 a 3FFF. La posición no se modifica.</translation>
    </message>
    <message>
        <source>Défaire</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Refaire</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Revenir au fichier</source>
        <translation>Volver al archivo</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferenceMarks</name>
    <message>
        <source>Lu sur le chip : %1</source>
        <translation>Leído del chip: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferencesModel</name>
    <message>
        <source>Adresse</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Attendu</source>
        <translation>Esperado</translation>
    </message>
    <message>
        <source>Lu</source>
        <translation>Leído</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferencesWindow</name>
    <message>
        <source>Valdrix différences</source>
        <translation>Valdrix diferencias</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Aucune différence relevée par la dernière vérification</source>
        <translation>La última verificación no encontró ninguna diferencia</translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents à la dernière vérification</source>
        <translation>
            <numerusform>%n palabra distinta en la última verificación</numerusform>
            <numerusform>%n palabras distintas en la última verificación</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::app::DisassemblyModel</name>
    <message>
        <source>Entrée ou double clic : montre ce mot dans la mémoire programme</source>
        <translation>Intro o doble clic: muestra esta palabra en la memoria de programa</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Mot</source>
        <translation>Palabra</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>Instrucción</translation>
    </message>
    <message>
        <source>Opérandes</source>
        <translation>Operandos</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DisassemblyWindow</name>
    <message>
        <source>Valdrix désassemblage</source>
        <translation>Valdrix desensamblado</translation>
    </message>
    <message>
        <source>Désassemblage de la mémoire programme</source>
        <translation>Desensamblado de la memoria de programa</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>valdrix::app::EepromBytesModel</name>
    <message>
        <source>Adresse</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Caractères</source>
        <translation>Caracteres</translation>
    </message>
</context>
<context>
    <name>valdrix::app::EepromBytesWindow</name>
    <message>
        <source>Valdrix octets EEPROM</source>
        <translation>Valdrix bytes de la EEPROM</translation>
    </message>
    <message>
        <source>Octets de l&apos;EEPROM de données</source>
        <translation>Bytes de la EEPROM de datos</translation>
    </message>
</context>
<context>
    <name>valdrix::app::MainWindow</name>
    <message>
        <source>Cochez Programmer &gt; Vérifier avant protection pour la vérifier avant de la protéger.</source>
        <translation>Active Programador &gt; Verificar antes de proteger para verificarla antes de protegerla.</translation>
    </message>
    <message>
        <source>EEPROM non lue : le programmateur n&apos;a pas de commande pour la lire</source>
        <translation>EEPROM no leída: el programador no tiene ninguna orden para leerla</translation>
    </message>
    <message>
        <source>Valdrix mémoire programme</source>
        <translation>Valdrix memoria de programa</translation>
    </message>
    <message>
        <source>Valdrix configuration mémoire</source>
        <translation>Valdrix memoria de configuración</translation>
    </message>
    <message>
        <source>Valdrix mémoire EEPROM</source>
        <translation>Valdrix memoria EEPROM</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>Data %1</source>
        <translation>Dato %1</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Programmer</source>
        <translation>&amp;Programador</translation>
    </message>
    <message>
        <source>&amp;Voir</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Ouvrir</source>
        <translation>&amp;Abrir…</translation>
    </message>
    <message>
        <source>&amp;Enregistrer sous…</source>
        <translation>&amp;Guardar como…</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Tout</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>&amp;Effacer</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>&amp;Lire</source>
        <translation>&amp;Leer</translation>
    </message>
    <message>
        <source>&amp;Vérifier</source>
        <translation>&amp;Verificar</translation>
    </message>
    <message>
        <source>Vérifier l&apos;e&amp;ffacement</source>
        <translation>&amp;Comprobar el borrado</translation>
    </message>
    <message>
        <source>Vérifier &amp;après programmation</source>
        <translation>Verificar &amp;después de grabar</translation>
    </message>
    <message>
        <source>Vérifier avant p&amp;rotection</source>
        <translation>Verificar antes de p&amp;roteger</translation>
    </message>
    <message>
        <source>&amp;Config ID</source>
        <translation>&amp;ID y configuración</translation>
    </message>
    <message>
        <source>&amp;Data</source>
        <translation>EEPROM de &amp;datos</translation>
    </message>
    <message>
        <source>&amp;Programme</source>
        <translation>&amp;Memoria de programa</translation>
    </message>
    <message>
        <source>Co&amp;nfiguration</source>
        <translation>Co&amp;nfiguración</translation>
    </message>
    <message>
        <source>&amp;Aller à l&apos;adresse…</source>
        <translation>Ir a la di&amp;rección…</translation>
    </message>
    <message>
        <source>Dé&amp;sassemblage</source>
        <translation>Des&amp;ensamblado</translation>
    </message>
    <message>
        <source>Di&amp;fférences</source>
        <translation>Di&amp;ferencias</translation>
    </message>
    <message>
        <source>&amp;A propos</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>EEPROM lue : les 256 octets de l&apos;EEPROM de données</source>
        <translation>EEPROM leída: los 256 bytes de la EEPROM de datos</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>N° de série suivant : %1</source>
        <translation>Siguiente número de serie: %1</translation>
    </message>
    <message>
        <source>Journal des circuits</source>
        <translation>Diario de chips</translation>
    </message>
    <message>
        <source>Numéro de &amp;série…</source>
        <translation>Número de &amp;serie…</translation>
    </message>
    <message>
        <source>Programmer le su&amp;ivant</source>
        <translation>Grabar el sig&amp;uiente</translation>
    </message>
    <message>
        <source>&amp;Journal des circuits…</source>
        <translation>Diario de c&amp;hips…</translation>
    </message>
    <message>
        <source>Octets &amp;EEPROM</source>
        <translation>&amp;Bytes de la EEPROM</translation>
    </message>
</context>
<context>
    <name>valdrix::app::PortMenu</name>
    <message>
        <source>Port série</source>
        <translation>Puerto serie</translation>
    </message>
    <message>
        <source>Chemin du port série (par exemple /dev/ttyUSB0 ou /dev/pts/3) :</source>
        <translation>Ruta del puerto serie (por ejemplo /dev/ttyUSB0 o /dev/pts/3):</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>Aucun port série trouvé</source>
        <translation>No se ha encontrado ningún puerto serie</translation>
    </message>
    <message>
        <source>&amp;Autre…</source>
        <translation>&amp;Otro…</translation>
    </message>
    <message>
        <source>&amp;Autre… (%1)</source>
        <translation>&amp;Otro… (%1)</translation>
    </message>
    <message>
        <source>A&amp;ttente après ouverture…</source>
        <translation>&amp;Espera tras la apertura…</translation>
    </message>
    <message>
        <source>&amp;Extension de Valdrix</source>
        <translation>E&amp;xtensión de Valdrix</translation>
    </message>
    <message>
        <source>&amp;Automatique (quand le programmateur s&apos;annonce)</source>
        <translation>&amp;Automático (cuando el programador se anuncia)</translation>
    </message>
    <message>
        <source>&amp;Toujours</source>
        <translation>&amp;Siempre</translation>
    </message>
    <message>
        <source>&amp;Jamais (protocole d&apos;origine)</source>
        <translation>&amp;Nunca (protocolo original)</translation>
    </message>
</context>
<context>
    <name>valdrix::app::RecentFilesMenu</name>
    <message>
        <source>Fichiers &amp;récents</source>
        <translation>Archivos &amp;recientes</translation>
    </message>
    <message>
        <source>Aucun fichier récent</source>
        <translation>No hay archivos recientes</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;existe plus ; il est retiré des fichiers récents.</source>
        <translation>El archivo %1 ya no existe; se quita de los archivos recientes.</translation>
    </message>
</context>
<context>
    <name>valdrix::chip</name>
    <message>
        <source>LP, quartz basse consommation</source>
        <translation>LP, cristal de bajo consumo</translation>
    </message>
    <message>
        <source>XT, quartz ou résonateur</source>
        <translation>XT, cristal o resonador</translation>
    </message>
    <message>
        <source>HS, quartz ou résonateur haute vitesse</source>
        <translation>HS, cristal o resonador de alta velocidad</translation>
    </message>
    <message>
        <source>EC, horloge externe, E/S sur RA6</source>
        <translation>EC, reloj externo, E/S en RA6</translation>
    </message>
    <message>
        <source>INTRC, oscillateur interne, E/S sur RA6 et RA7</source>
        <translation>INTRC, oscilador interno, E/S en RA6 y RA7</translation>
    </message>
    <message>
        <source>INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7</source>
        <translation>INTRC, oscilador interno, CLKO en RA6, E/S en RA7</translation>
    </message>
    <message>
        <source>RC externe, E/S sur RA6</source>
        <translation>RC externo, E/S en RA6</translation>
    </message>
    <message>
        <source>RC externe, CLKO sur RA6</source>
        <translation>RC externo, CLKO en RA6</translation>
    </message>
    <message>
        <source>désactivé</source>
        <translation>desactivado</translation>
    </message>
    <message>
        <source>activé</source>
        <translation>activado</translation>
    </message>
    <message>
        <source>activée</source>
        <translation>activada</translation>
    </message>
    <message>
        <source>désactivée</source>
        <translation>desactivada</translation>
    </message>
    <message>
        <source>E/S numérique RA5, MCLR relié à VDD à l&apos;intérieur</source>
        <translation>E/S digital RA5, MCLR unido a VDD internamente</translation>
    </message>
    <message>
        <source>MCLR, remise à zéro externe</source>
        <translation>MCLR, reset externo</translation>
    </message>
    <message>
        <source>désactivée, RB3 en E/S numérique</source>
        <translation>desactivada, RB3 como E/S digital</translation>
    </message>
    <message>
        <source>activée, RB3 sert de broche PGM</source>
        <translation>activada, RB3 como patilla PGM</translation>
    </message>
    <message>
        <source>protégée</source>
        <translation>protegida</translation>
    </message>
    <message>
        <source>non protégée</source>
        <translation>sin proteger</translation>
    </message>
    <message>
        <source>0000-0FFF protégé</source>
        <translation>0000-0FFF protegido</translation>
    </message>
    <message>
        <source>0000-07FF protégé</source>
        <translation>0000-07FF protegido</translation>
    </message>
    <message>
        <source>0000-00FF protégé</source>
        <translation>0000-00FF protegido</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>activé, RB6 et RB7 réservés au débogueur</source>
        <translation>activado, RB6 y RB7 reservados al depurador</translation>
    </message>
    <message>
        <source>protégée, 0000-0FFF</source>
        <translation>protegida, 0000-0FFF</translation>
    </message>
    <message>
        <source>Oscillateur</source>
        <translation>Oscilador</translation>
    </message>
    <message>
        <source>Chien de garde</source>
        <translation>Perro guardián</translation>
    </message>
    <message>
        <source>Temporisation à la mise sous tension</source>
        <translation>Temporizador de encendido</translation>
    </message>
    <message>
        <source>Broche RA5/MCLR</source>
        <translation>Patilla RA5/MCLR</translation>
    </message>
    <message>
        <source>Remise à zéro sur baisse de tension</source>
        <translation>Reset por caída de tensión</translation>
    </message>
    <message>
        <source>Programmation basse tension</source>
        <translation>Programación en baja tensión</translation>
    </message>
    <message>
        <source>Protection de l&apos;EEPROM de données</source>
        <translation>Protección de la EEPROM de datos</translation>
    </message>
    <message>
        <source>Protection en écriture de la flash</source>
        <translation>Protección contra escritura de la flash</translation>
    </message>
    <message>
        <source>Débogueur intégré</source>
        <translation>Depurador en circuito</translation>
    </message>
    <message>
        <source>Broche CCP1</source>
        <translation>Patilla CCP1</translation>
    </message>
    <message>
        <source>Protection du code</source>
        <translation>Protección del código</translation>
    </message>
    <message>
        <source>Moniteur d&apos;horloge de sécurité</source>
        <translation>Monitor de reloj a prueba de fallos</translation>
    </message>
    <message>
        <source>Basculement horloge interne/externe</source>
        <translation>Conmutación de reloj interno/externo</translation>
    </message>
</context>
<context>
    <name>valdrix::cli</name>
    <message>
        <source>Programmateur de PIC 16F88 relié à un port série.</source>
        <translation>Programador de PIC 16F88 conectado a un puerto serie.</translation>
    </message>
    <message>
        <source>Codes de sortie :</source>
        <translation>Códigos de salida:</translation>
    </message>
    <message>
        <source>Essayez « valdrix --help » pour la liste des options.</source>
        <translation>Pruebe «valdrix --help» para ver la lista de opciones.</translation>
    </message>
    <message>
        <source>L&apos;option --%1 est donnée deux fois.</source>
        <translation>La opción --%1 se ha indicado más de una vez.</translation>
    </message>
    <message>
        <source>--%1 attend un nom de fichier.</source>
        <translation>--%1 espera un nombre de archivo.</translation>
    </message>
    <message>
        <source>Une seule action à la fois : --program, --verify, --read, --erase, --blank-check ou --disassemble.</source>
        <translation>Solo una acción cada vez: --program, --verify, --read, --erase, --blank-check o --disassemble.</translation>
    </message>
    <message>
        <source>--no-verify ne s&apos;emploie qu&apos;avec --program.</source>
        <translation>--no-verify solo puede usarse con --program.</translation>
    </message>
    <message>
        <source>--verify-before-protect ne s&apos;emploie qu&apos;avec --program, sans --no-verify.</source>
        <translation>--verify-before-protect solo puede usarse con --program, sin --no-verify.</translation>
    </message>
    <message>
        <source>--force ne s&apos;emploie qu&apos;avec --read, --program ou --trace.</source>
        <translation>--force solo puede usarse con --read, --program o --trace.</translation>
    </message>
    <message>
        <source>Avec --program ou --verify : change ces champs de la configuration de l&apos;image avant de l&apos;employer, les autres bits restant ceux du fichier. Noms et valeurs de la directive CONFIG de gpasm, par exemple FOSC=INTOSCIO,WDTE=ON,LVP=OFF ; l&apos;option peut être répétée.</source>
        <translation>Con --program o --verify: cambia estos campos de la configuración de la imagen antes de usarla; los demás bits quedan como en el archivo. Nombres y valores de la directiva CONFIG de gpasm, por ejemplo FOSC=INTOSCIO,WDTE=ON,LVP=OFF; la opción puede repetirse.</translation>
    </message>
    <message>
        <source>CHAMP=VALEUR[,...]</source>
        <translation>CAMPO=VALOR[,...]</translation>
    </message>
    <message>
        <source>Avec --program ou --verify : les quatre emplacements ID (2000-2003), mots hexadécimaux, par exemple 1,A,2,B.</source>
        <translation>Con --program o --verify: las cuatro posiciones ID (2000-2003), en palabras hexadecimales, por ejemplo 1,A,2,B.</translation>
    </message>
    <message>
        <source>Le champ %1 est donné deux fois dans --config (%2, puis %3) : donnez-lui une seule valeur.</source>
        <translation>El campo %1 se ha indicado dos veces en --config (%2 y luego %3): dele un solo valor.</translation>
    </message>
    <message>
        <source>--config et --id ne s&apos;emploient qu&apos;avec --program ou --verify.</source>
        <translation>--config y --id solo pueden usarse con --program o --verify.</translation>
    </message>
    <message>
        <source>%1 ou %2</source>
        <translation>%1 o %2</translation>
    </message>
    <message>
        <source>Langue de l&apos;interface pour cette fois : %1. Sans cette option, la première des langues du système (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) que Valdrix parle, sinon le français.</source>
        <translation>Idioma de la interfaz para esta ejecución: %1. Sin esta opción, el primero de los idiomas del sistema (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) que Valdrix habla; si no, el francés.</translation>
    </message>
    <message>
        <source>langue</source>
        <translation>idioma</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un texte UTF-8 valable : Valdrix ne peut pas employer ce nom tel quel et n&apos;en prendra pas un autre. Renommez le fichier (par exemple avec convmv) puis recommencez.</source>
        <translation>«%1» no es un texto UTF-8 válido: Valdrix no puede usar este nombre tal cual y no tomará otro en su lugar. Cambie el nombre del archivo (por ejemplo con convmv) y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Affiche cette aide.</source>
        <translation>Muestra esta ayuda.</translation>
    </message>
    <message>
        <source>Affiche la version du programme.</source>
        <translation>Muestra la versión del programa.</translation>
    </message>
    <message>
        <source>Port série du programmateur, par exemple /dev/ttyUSB0. Sans cette option, le port choisi en dernier dans la fenêtre, sinon COM1 (/dev/ttyS0).</source>
        <translation>Puerto serie del programador, por ejemplo /dev/ttyUSB0. Sin esta opción, el último puerto elegido en la ventana; si no, COM1 (/dev/ttyS0).</translation>
    </message>
    <message>
        <source>Donnée plusieurs fois avec une action, l&apos;action est faite sur chaque port en même temps, un résumé à la fin ; --read et --trace écrivent alors un fichier par port, le nom du port avant l&apos;extension (sortie-ttyUSB0.hex).</source>
        <translation>Si se indica varias veces con una acción, la acción se hace en todos los puertos a la vez, con un resumen al final; --read y --trace escriben entonces un archivo por puerto, con el nombre del puerto antes de la extensión (salida-ttyUSB0.hex).</translation>
    </message>
    <message>
        <source>périphérique</source>
        <translation>dispositivo</translation>
    </message>
    <message>
        <source>Après chaque ouverture du port, attendre ce nombre de millisecondes et ignorer ce que le programmateur envoie pendant ce temps (pour un programmateur qui redémarre à l&apos;ouverture du port, typiquement 2000). 0 par défaut.</source>
        <translation>Tras cada apertura del puerto, esperar este número de milisegundos e ignorar lo que el programador envíe mientras tanto (para un programador que se reinicia al abrirse el puerto, normalmente 2000). 0 por omisión.</translation>
    </message>
    <message>
        <source>Sans cette option : l&apos;attente réglée dans la fenêtre (Programmer &gt; Port &gt; Attente après ouverture…).</source>
        <translation>Sin esta opción: la espera ajustada en la ventana (Programador &gt; Puerto &gt; Espera tras la apertura…).</translation>
    </message>
    <message>
        <source>Avec --program : ne vérifie pas le chip après l&apos;avoir programmé.</source>
        <translation>Con --program: no verifica el chip después de grabarlo.</translation>
    </message>
    <message>
        <source>Avec --program, pour un fichier qui protège la mémoire programme (CP) : le programme d&apos;abord sans protection et le vérifie en entier, puis efface le chip et le programme de nouveau avec la protection. Sans cette option, après la protection seule la configuration peut être vérifiée (code de sortie 4).</source>
        <translation>Con --program, para un archivo que protege la memoria de programa (CP): primero lo graba sin protección y lo verifica entero; después borra el chip y lo vuelve a grabar con la protección. Sin esta opción, tras la protección solo puede verificarse la configuración (código de salida 4).</translation>
    </message>
    <message>
        <source>Avec --read ou --trace : remplace le fichier s&apos;il existe. Avec --program : programme un fichier qui a des données hors de la mémoire du chip.</source>
        <translation>Con --read o --trace: sustituye el archivo si existe. Con --program: graba un archivo que tiene datos fuera de la memoria del chip.</translation>
    </message>
    <message>
        <source>Écrit dans ce fichier tout ce qui passe sur le port série, une ligne par envoi et par réception, avec l&apos;heure en millisecondes depuis l&apos;ouverture du port (avec ou sans fenêtre). Ni le fichier HEX, ni le port, ni un fichier existant sans --force ; /dev/stdout et /dev/stderr conviennent. Une trace qui ne peut pas suivre perd des lignes, jamais la commande.</source>
        <translation>Escribe en este archivo todo lo que pasa por el puerto serie, una línea por envío y por recepción, con la hora en milisegundos desde la apertura del puerto (con o sin ventana). Ni el archivo HEX, ni el puerto, ni un archivo existente sin --force; /dev/stdout y /dev/stderr sirven. Una traza que no da abasto pierde líneas, nunca la orden.</translation>
    </message>
    <message>
        <source>fichier</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>fichier.hex</source>
        <translation>archivo.hex</translation>
    </message>
    <message>
        <source>Sans action : fichier HEX que la fenêtre ouvre au démarrage.</source>
        <translation>Sin acción: archivo HEX que la ventana abre al iniciarse.</translation>
    </message>
    <message>
        <source>[fichier.hex]</source>
        <translation>[archivo.hex]</translation>
    </message>
    <message>
        <source>Argument inattendu : %1</source>
        <translation>Argumento inesperado: %1</translation>
    </message>
    <message>
        <source>--port attend un nom de port, par exemple /dev/ttyUSB0.</source>
        <translation>--port espera un nombre de puerto, por ejemplo /dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --settle : « %1 » (un nombre de millisecondes de 0 à 60000).</source>
        <translation>Valor incorrecto para --settle: «%1» (un número de milisegundos de 0 a 60000).</translation>
    </message>
    <message>
        <source>--trace attend un nom de fichier.</source>
        <translation>--trace espera un nombre de archivo.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --lang : « %1 » (%2).</source>
        <translation>Valor incorrecto para --lang: «%1» (%2).</translation>
    </message>
    <message>
        <source>réussite</source>
        <translation>éxito</translation>
    </message>
    <message>
        <source>le chip ou le programmateur a échoué : pas de réponse, trame refusée, différence à la vérification, protection qui n&apos;a pas pris, aucun circuit n&apos;a répondu (identifiant 0000 ou 3FFF) ou circuit inconnu, liaison coupée pendant la commande</source>
        <translation>ha fallado el chip o el programador: sin respuesta, trama rechazada, diferencia en la verificación, protección que no se ha aplicado, ningún chip ha respondido (identificador 0000 o 3FFF) o chip desconocido, conexión perdida durante la orden</translation>
    </message>
    <message>
        <source>erreur d&apos;utilisation, ou fichier illisible, impossible à écrire, qui n&apos;est pas un fichier HEX valable, qui n&apos;a rien à programmer ou qui a des données hors du chip (sans --force)</source>
        <translation>error de uso, o archivo que no puede leerse o escribirse, que no es un archivo HEX válido, que no tiene nada que grabar o que tiene datos fuera del chip (sin --force)</translation>
    </message>
    <message>
        <source>le port série ne peut pas être ouvert : rien n&apos;a été envoyé</source>
        <translation>no se puede abrir el puerto serie: no se ha enviado nada</translation>
    </message>
    <message>
        <source>fait, mais pas entièrement vérifiable : protection du code, la mémoire programme se lit 0000</source>
        <translation>hecho, pero no del todo verificable: protección del código, la memoria de programa se lee como 0000</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant l&apos;effacement : le circuit n&apos;est peut-être pas effacé. Rebranchez le programmateur, puis recommencez.</source>
        <translation>Se ha perdido la conexión con el programador (%1) durante el borrado: puede que el chip no esté borrado. Vuelva a conectar el programador e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ajoutez --force pour le programmer quand même.</source>
        <translation>Añada --force para grabarlo de todos modos.</translation>
    </message>
    <message>
        <source>Le désassemblage n&apos;a pas pu être écrit en entier sur la sortie standard.</source>
        <translation>No se ha podido escribir el desensamblado entero en la salida estándar.</translation>
    </message>
    <message>
        <source>Ajoutez --verify-before-protect pour vérifier la mémoire programme avant de la protéger.</source>
        <translation>Añada --verify-before-protect para verificar la memoria de programa antes de protegerla.</translation>
    </message>
    <message>
        <source>démarrage</source>
        <translation>inicio</translation>
    </message>
    <message>
        <source>le programme n&apos;a pas pu être lancé</source>
        <translation>no se ha podido iniciar el programa</translation>
    </message>
    <message>
        <source>arrêté avant la fin</source>
        <translation>detenido antes del final</translation>
    </message>
    <message>
        <source>terminé</source>
        <translation>terminado</translation>
    </message>
    <message>
        <source>échec</source>
        <translation>fallo</translation>
    </message>
    <message>
        <source>Résumé :</source>
        <translation>Resumen:</translation>
    </message>
    <message>
        <source>Tous les ports ont réussi.</source>
        <translation>Todos los puertos han terminado correctamente.</translation>
    </message>
    <message>
        <source>Ports en échec : %1</source>
        <translation>Puertos con fallos: %1</translation>
    </message>
    <message>
        <source>Ports faits, mais pas entièrement vérifiables : %1</source>
        <translation>Puertos terminados, pero no del todo verificables: %1</translation>
    </message>
    <message>
        <source>Les ports %1 et %2 écriraient le même fichier %3 : choisissez d&apos;autres noms.</source>
        <translation>Los puertos %1 y %2 escribirían el mismo archivo %3: elija otros nombres.</translation>
    </message>
    <message>
        <source>%1: le fichier %2 serait le port %3 : choisissez un autre nom.</source>
        <translation>%1: el archivo %2 sería el puerto %3: elija otro nombre.</translation>
    </message>
    <message>
        <source>Plusieurs --port ne s&apos;emploient qu&apos;avec une action, pas avec la fenêtre.</source>
        <translation>Varios --port solo pueden usarse con una acción, no con la ventana.</translation>
    </message>
    <message>
        <source>--disassemble n&apos;emploie pas le programmateur : donnez-le sans --port.</source>
        <translation>--disassemble no usa el programador: indíquelo sin --port.</translation>
    </message>
    <message>
        <source>Le port %1 est donné deux fois.</source>
        <translation>El puerto %1 se ha indicado más de una vez.</translation>
    </message>
    <message>
        <source>%1 et %2 sont le même port : il est donné deux fois.</source>
        <translation>%1 y %2 son el mismo puerto: se ha indicado dos veces.</translation>
    </message>
    <message>
        <source>Les ports %1 et %2 donneraient les mêmes noms de fichier : nommez-les autrement.</source>
        <translation>Los puertos %1 y %2 darían los mismos nombres de archivo: llámelos de otra forma.</translation>
    </message>
    <message>
        <source>Avec plusieurs ports, --read enregistre un fichier par port (le nom du port avant l&apos;extension) : %1 ne convient pas.</source>
        <translation>Con varios puertos, --read guarda un archivo por puerto (el nombre del puerto antes de la extensión): %1 no sirve.</translation>
    </message>
    <message>
        <source>Avec plusieurs ports, --trace écrit un fichier par port (le nom du port avant l&apos;extension) : %1 ne convient pas.</source>
        <translation>Con varios puertos, --trace escribe un archivo por puerto (el nombre del puerto antes de la extensión): %1 no sirve.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2</source>
        <translation>No se puede guardar %1: %2</translation>
    </message>
    <message>
        <source>%1 existe déjà : ajoutez --force pour le remplacer.</source>
        <translation>%1 ya existe: añada --force para sustituirlo.</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (tube, périphérique ou socket)</source>
        <translation>no es un archivo normal (tubería, dispositivo o socket)</translation>
    </message>
    <message>
        <source>%1 : le dossier n&apos;existe pas</source>
        <translation>%1: la carpeta no existe</translation>
    </message>
    <message>
        <source>%1 existe déjà : il est apparu pendant la lecture, qui n&apos;a pas été enregistrée. Ajoutez --force pour le remplacer.</source>
        <translation>%1 ya existe: apareció durante la lectura, que no se ha guardado. Añada --force para sustituirlo.</translation>
    </message>
    <message>
        <source>écriture</source>
        <translation>escritura</translation>
    </message>
    <message>
        <source>lecture</source>
        <translation>lectura</translation>
    </message>
    <message>
        <source>vérification</source>
        <translation>verificación</translation>
    </message>
    <message>
        <source>Le fichier de trace %1 est %2 : choisissez-en un autre.</source>
        <translation>El archivo de traza %1 es %2: elija otro.</translation>
    </message>
    <message>
        <source>aussi le fichier où --read enregistre</source>
        <translation>también el archivo donde --read guarda</translation>
    </message>
    <message>
        <source>aussi le fichier HEX que la fenêtre ouvre</source>
        <translation>también el archivo HEX que abre la ventana</translation>
    </message>
    <message>
        <source>aussi le fichier HEX de la commande</source>
        <translation>también el archivo HEX de la orden</translation>
    </message>
    <message>
        <source>le port du programmateur, qui prendrait la trace pour des commandes</source>
        <translation>el puerto del programador, que tomaría la traza por órdenes</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de trace %1 : %2</source>
        <translation>No se puede abrir el archivo de traza %1: %2</translation>
    </message>
    <message>
        <source>Le fichier de trace %1 existe déjà : ajoutez --force pour le remplacer.</source>
        <translation>El archivo de traza %1 ya existe: añada --force para sustituirlo.</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disco lleno</translation>
    </message>
    <message>
        <source>plus personne ne lisait</source>
        <translation>ya nadie leía</translation>
    </message>
    <message>
        <source>fichier trop volumineux</source>
        <translation>archivo demasiado grande</translation>
    </message>
    <message>
        <source>erreur E/S %1</source>
        <translation>error de E/S %1</translation>
    </message>
    <message>
        <source>%1 et %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>Efface le chip, le programme avec ce fichier, puis vérifie ce qui a été écrit.</source>
        <translation>Borra el chip, lo graba con este archivo y después verifica lo escrito.</translation>
    </message>
    <message>
        <source>effacement</source>
        <translation>borrado</translation>
    </message>
    <message>
        <source>Efface le chip.</source>
        <translation>Borra el chip.</translation>
    </message>
    <message>
        <source>sortie.hex</source>
        <translation>salida.hex</translation>
    </message>
    <message>
        <source>Lit le chip et l&apos;enregistre dans ce fichier (un fichier existant n&apos;est remplacé qu&apos;avec --force).</source>
        <translation>Lee el chip y lo guarda en este archivo (un archivo existente solo se sustituye con --force).</translation>
    </message>
    <message>
        <source>Compare le chip avec ce fichier, sans rien écrire.</source>
        <translation>Compara el chip con este archivo, sin escribir nada.</translation>
    </message>
    <message>
        <source>Vérifie que le chip est effacé, sans rien écrire : la mémoire programme, les ID et CONFIG1 à 3FFF, les deux bits de CONFIG2 à 1. Code de sortie 0 si le circuit est vierge, 1 sinon.</source>
        <translation>Comprueba que el chip está borrado, sin escribir nada: la memoria de programa, las posiciones ID y CONFIG1 a 3FFF, los dos bits de CONFIG2 a 1. Código de salida 0 si el chip está vacío, 1 si no.</translation>
    </message>
    <message>
        <source>contrôle d&apos;effacement</source>
        <translation>comprobación del borrado</translation>
    </message>
    <message>
        <source>Affiche la mémoire programme de ce fichier en instructions du PIC, une ligne par mot, les mots vierges (3FFF) omis, comme gpdasm -p p16f88 : adresse, mot, instruction et opérandes. N&apos;emploie pas le programmateur.</source>
        <translation>Muestra la memoria de programa de este archivo en instrucciones del PIC, una línea por palabra, sin las palabras vacías (3FFF), como gpdasm -p p16f88: dirección, palabra, instrucción y operandos. No usa el programador.</translation>
    </message>
    <message numerus="yes">
        <source>%n n&apos;ont pas pu être écrites (%1)</source>
        <translation>
            <numerusform>%n no se ha podido escribir (%1)</numerusform>
            <numerusform>%n no se han podido escribir (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ont été abandonnées, le lecteur ne suivait pas</source>
        <translation>
            <numerusform>%n se ha descartado, el lector no daba abasto</numerusform>
            <numerusform>%n se han descartado, el lector no daba abasto</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>trace incomplète : sur les %n lignes de %1, %2.</source>
        <translation>
            <numerusform>traza incompleta: de %n línea de %1, %2.</numerusform>
            <numerusform>traza incompleta: de las %n líneas de %1, %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>Plusieurs programmateurs à la fois, un résumé à la fin :
  valdrix --program blink.hex --port /dev/ttyUSB0 --port /dev/ttyUSB1
  Résumé :
  /dev/ttyUSB0  Programmation et vérification réussies  (6,1 s)
  /dev/ttyUSB1  Erreur de programmation à l&apos;adresse 0050  (1,0 s)
  Ports en échec : /dev/ttyUSB1</source>
        <translation>Varios programadores a la vez, con un resumen al final:
  valdrix --program blink.hex --port /dev/ttyUSB0 --port /dev/ttyUSB1
  Resumen:
  /dev/ttyUSB0  Grabación y verificación correctas  (6,1 s)
  /dev/ttyUSB1  Error de grabación en la dirección 0050  (1,0 s)
  Puertos con fallos: /dev/ttyUSB1</translation>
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
        <translation>Programador de PIC 16F88 conectado a un puerto serie.

Sin acción, se abre la ventana. Una acción (--program, --verify, --read,
--erase, --blank-check o --disassemble, solo una cada vez) funciona sin
ventana ni pantalla: el avance y el resultado se muestran en la salida de
error, y el desensamblado en la salida estándar.
Ejemplo: valdrix --port /dev/ttyUSB0 --program blink.hex</translation>
    </message>
    <message>
        <source>--serial-format, --serial-size et --serial-file ne s&apos;emploient qu&apos;avec --serial.</source>
        <translation>--serial-format, --serial-size y --serial-file solo pueden usarse con --serial.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial : « %1 » (ADRESSE,DÉBUT[,PAS] : l&apos;adresse en hexadécimal, le début et le pas en décimal, par exemple 0F00,1000).</source>
        <translation>Valor incorrecto para --serial: «%1» (DIRECCIÓN,INICIO[,PASO]: la dirección en hexadecimal, el inicio y el paso en decimal, por ejemplo 0F00,1000).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial-format : « %1 » (retlw, word ou id).</source>
        <translation>Valor incorrecto para --serial-format: «%1» (retlw, word o id).</translation>
    </message>
    <message>
        <source>--serial-size ne s&apos;emploie pas avec --serial-format id (quatre emplacements ID, 16 bits).</source>
        <translation>--serial-size no puede usarse con --serial-format id (cuatro posiciones ID, 16 bits).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial-size : « %1 » (de 1 à %2).</source>
        <translation>Valor incorrecto para --serial-size: «%1» (de 1 a %2).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --serial-claimed : « %1 ».</source>
        <translation>Valor incorrecto para --serial-claimed: «%1».</translation>
    </message>
    <message>
        <source>Avec --program : écrit un numéro de série dans chaque chip, DÉBUT pour le premier, puis de PAS en PAS (1 par défaut). Le prochain numéro est gardé dans un fichier compteur à côté du fichier HEX (fichier.hex.serial) : une fois ce fichier fait, il fait foi et DÉBUT n&apos;est plus lu. Un numéro ne compte qu&apos;après un chip programmé et vérifié ; celui d&apos;un chip en échec passe au suivant.</source>
        <translation>Con --program: escribe un número de serie en cada chip, INICIO en el primero y luego de PASO en PASO (1 por omisión). El número siguiente se guarda en un archivo contador junto al archivo HEX (archivo.hex.serial): una vez creado, ese archivo es el que vale e INICIO ya no se lee. Un número solo cuenta tras un chip grabado y verificado; el de un chip con fallos pasa al siguiente.</translation>
    </message>
    <message>
        <source>ADRESSE,DÉBUT[,PAS]</source>
        <translation>DIRECCIÓN,INICIO[,PASO]</translation>
    </message>
    <message>
        <source>Forme du numéro : retlw (par défaut), ses octets, le plus fort d&apos;abord, en instructions RETLW (34xx) à partir de l&apos;ADRESSE, que le programme lit par un appel de table ; word, ses mots de 14 bits, le plus fort d&apos;abord ; id, 16 bits dans les quatre emplacements ID, quatre bits chacun, comme __IDLOCS de gpasm (l&apos;ADRESSE est alors ignorée).</source>
        <translation>Forma del número: retlw (por omisión), sus bytes, el más significativo primero, como instrucciones RETLW (34xx) a partir de DIRECCIÓN, que el programa lee con una llamada a tabla; word, sus palabras de 14 bits, la más significativa primero; id, 16 bits en las cuatro posiciones ID, cuatro bits en cada una, como __IDLOCS de gpasm (DIRECCIÓN se ignora entonces).</translation>
    </message>
    <message>
        <source>Taille du numéro : en octets pour retlw (2 par défaut), en mots pour word (1 par défaut).</source>
        <translation>Tamaño del número: en bytes para retlw (2 por omisión), en palabras para word (1 por omisión).</translation>
    </message>
    <message>
        <source>Le fichier compteur des numéros de série, à la place de fichier.hex.serial.</source>
        <translation>El archivo contador de los números de serie, en lugar de archivo.hex.serial.</translation>
    </message>
    <message>
        <source>Avec --program : ajoute à ce fichier une ligne JSON par chip (JSON Lines) : l&apos;heure, le port, le nom et le SHA-256 du fichier HEX, les mots de configuration écrits, l&apos;identifiant et la révision lus, le numéro de série, le résultat (texte et code de sortie) et la durée. Le fichier n&apos;est jamais réécrit ; s&apos;il ne peut pas être écrit, rien n&apos;est envoyé.</source>
        <translation>Con --program: añade a este archivo una línea JSON por chip (JSON Lines): la hora, el puerto, el nombre y el SHA-256 del archivo HEX, las palabras de configuración escritas, el identificador y la revisión leídos, el número de serie, el resultado (texto y código de salida) y la duración. El archivo nunca se reescribe; si no puede escribirse, no se envía nada.</translation>
    </message>
    <message>
        <source>Après chaque chip, attend Entrée pour le suivant (q pour finir) et refait la même commande, le numéro de série suivant ; un résumé à la fin.</source>
        <translation>Tras cada chip, espera Intro para el siguiente (q para terminar) y repite la misma orden, con el número de serie siguiente; al final, un resumen.</translation>
    </message>
    <message>
        <source>--serial et --log ne s&apos;emploient qu&apos;avec --program.</source>
        <translation>--serial y --log solo pueden usarse con --program.</translation>
    </message>
    <message>
        <source>--repeat ne s&apos;emploie qu&apos;avec --program, --verify, --erase ou --blank-check.</source>
        <translation>--repeat solo puede usarse con --program, --verify, --erase o --blank-check.</translation>
    </message>
    <message>
        <source>--log attend un nom de fichier.</source>
        <translation>--log espera un nombre de archivo.</translation>
    </message>
    <message>
        <source>Réussis : %1, en échec : %2</source>
        <translation>Correctos: %1, con fallos: %2</translation>
    </message>
    <message>
        <source>Insérez le circuit suivant puis appuyez sur Entrée (q pour finir)</source>
        <translation>Inserte el chip siguiente y pulse Intro (q para terminar)</translation>
    </message>
    <message>
        <source>Fin de la série : %1 programmés, %2 en échec.</source>
        <translation>Fin del lote: %1 grabados, %2 con fallos.</translation>
    </message>
    <message>
        <source>Numéros de série employés : %1</source>
        <translation>Números de serie usados: %1</translation>
    </message>
    <message>
        <source>L&apos;extension du programmateur de Valdrix (son propre micrologiciel) : EEPROM de données écrite et lue, blocs vierges non envoyés, ligne à 500000 bauds, erreurs nommées au mot près. auto : quand le programmateur s&apos;annonce à l&apos;ouverture du port (par défaut) ; on : toujours (un programmateur qui ne répond pas garde le protocole d&apos;origine) ; off : jamais. Sans cette option : le choix de la fenêtre (Programmer &gt; Port &gt; Extension de Valdrix).</source>
        <translation>La extensión del programador de Valdrix (su propio firmware): EEPROM de datos escrita y leída, bloques vacíos no enviados, línea a 500000 baudios, errores que señalan la palabra exacta. auto: cuando el programador se anuncia al abrirse el puerto (por omisión); on: siempre (un programador que no responde conserva el protocolo original); off: nunca. Sin esta opción: lo elegido en la ventana (Programador &gt; Puerto &gt; Extensión de Valdrix).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --extensions : « %1 » (auto, on ou off).</source>
        <translation>Valor incorrecto para --extensions: «%1» (auto, on u off).</translation>
    </message>
    <message>
        <source>Numéro de série : %1</source>
        <translation>Número de serie: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::image</name>
    <message>
        <source>Ligne %1 : %2</source>
        <translation>Línea %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n octets de données</source>
        <translation>
            <numerusform>%n byte de datos</numerusform>
            <numerusform>%n bytes de datos</numerusform>
        </translation>
    </message>
    <message>
        <source>enregistrement trop court (%1 caractères, %2 au moins)</source>
        <translation>registro demasiado corto (%1 caracteres, %2 como mínimo)</translation>
    </message>
    <message>
        <source>longueur incorrecte pour %1 (%2 caractères attendus, plus de %3 lus)</source>
        <translation>longitud incorrecta para %1 (se esperaban %2 caracteres, se han leído más de %3)</translation>
    </message>
    <message>
        <source>longueur incorrecte pour %1 (%2 caractères attendus, %3 lus)</source>
        <translation>longitud incorrecta para %1 (se esperaban %2 caracteres, se han leído %3)</translation>
    </message>
    <message>
        <source>somme de contrôle incorrecte (lue %1, calculée %2)</source>
        <translation>suma de verificación incorrecta (leída %1, calculada %2)</translation>
    </message>
    <message>
        <source>le code de début « : » manque</source>
        <translation>falta el código de inicio «:»</translation>
    </message>
    <message>
        <source>caractère non hexadécimal en position %1</source>
        <translation>carácter no hexadecimal en la posición %1</translation>
    </message>
    <message>
        <source>ligne trop longue</source>
        <translation>línea demasiado larga</translation>
    </message>
    <message>
        <source>type d&apos;enregistrement inconnu (%1)</source>
        <translation>tipo de registro desconocido (%1)</translation>
    </message>
    <message>
        <source>enregistrement d&apos;adresse étendue de %1 au lieu de 2</source>
        <translation>registro de dirección extendida de %1 en lugar de 2</translation>
    </message>
    <message>
        <source>Le fichier a été raccourci pendant sa lecture</source>
        <translation>El archivo se ha acortado mientras se leía</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas d&apos;enregistrement de fin : il est peut-être incomplet</source>
        <translation>El archivo %1 no tiene registro de fin: puede que esté incompleto</translation>
    </message>
    <message>
        <source>Le fichier %1 continue après son enregistrement de fin, à la ligne %2 : la suite n&apos;est pas chargée. Deux fichiers ont-ils été mis bout à bout ?</source>
        <translation>El archivo %1 continúa después de su registro de fin, en la línea %2: el resto no se carga. ¿Se han unido dos archivos uno tras otro?</translation>
    </message>
    <message numerus="yes">
        <source>Le fichier %1 contient %n octets de données hors de la mémoire du PIC 16F88 : ils ne seront pas programmés. Ce fichier est-il fait pour ce circuit ?</source>
        <translation>
            <numerusform>El archivo %1 contiene %n byte de datos fuera de la memoria del PIC 16F88: no se grabará. ¿Es este archivo para este chip?</numerusform>
            <numerusform>El archivo %1 contiene %n bytes de datos fuera de la memoria del PIC 16F88: no se grabarán. ¿Es este archivo para este chip?</numerusform>
        </translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos;%1&apos; no es un valor entero válido</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2</source>
        <translation>No se puede guardar %1: %2</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>dossier introuvable</source>
        <translation>carpeta no encontrada</translation>
    </message>
    <message>
        <source>Fichier introuvable</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message>
        <source>Nom de fichier incorrect</source>
        <translation>Nombre de archivo no válido</translation>
    </message>
    <message>
        <source>Trop de fichiers ouverts</source>
        <translation>Demasiados archivos abiertos</translation>
    </message>
    <message>
        <source>Accès au fichier refusé</source>
        <translation>Acceso al archivo denegado</translation>
    </message>
    <message>
        <source>Disque plein</source>
        <translation>Disco lleno</translation>
    </message>
    <message>
        <source>Fichier trop volumineux</source>
        <translation>Archivo demasiado grande</translation>
    </message>
    <message>
        <source>Disque protégé en écriture</source>
        <translation>Disco protegido contra escritura</translation>
    </message>
    <message>
        <source>Erreur E/S %1</source>
        <translation>Error de E/S %1</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (tube, périphérique ou socket)</source>
        <translation>no es un archivo normal (tubería, dispositivo o socket)</translation>
    </message>
</context>
<context>
    <name>valdrix::link</name>
    <message>
        <source>Une commande du programmateur est déjà en cours : attendez qu&apos;elle se termine.</source>
        <translation>Ya hay una orden del programador en curso: espere a que termine.</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant la commande, qui n&apos;est pas allée à son terme : le circuit peut être à moitié programmé. Rebranchez le programmateur, puis recommencez.</source>
        <translation>Se ha perdido la conexión con el programador (%1) durante la orden, que no ha llegado a terminar: puede que el chip esté grabado solo en parte. Vuelva a conectar el programador e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant la lecture du circuit, qui n&apos;est pas allée à son terme. Une lecture ne modifie pas le circuit. Rebranchez le programmateur, puis recommencez.</source>
        <translation>Se ha perdido la conexión con el programador (%1) durante la lectura del chip, que no ha llegado a terminar. Una lectura no modifica el chip. Vuelva a conectar el programador e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>nombre demasiado largo</translation>
    </message>
    <message>
        <source>argument invalide</source>
        <translation>argumento no válido</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie</source>
        <translation>error de entrada/salida</translation>
    </message>
    <message>
        <source>trop de niveaux de liens symboliques</source>
        <translation>demasiados niveles de enlaces simbólicos</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>una parte de la ruta no es una carpeta</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>ressource temporairement indisponible</source>
        <translation>recurso no disponible temporalmente</translation>
    </message>
    <message>
        <source>appel système interrompu</source>
        <translation>llamada al sistema interrumpida</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>demasiados archivos abiertos</translation>
    </message>
    <message>
        <source>fichier occupé</source>
        <translation>archivo ocupado</translation>
    </message>
    <message>
        <source>valeur trop grande</source>
        <translation>valor demasiado grande</translation>
    </message>
    <message>
        <source>erreur système %1, %2</source>
        <translation>error del sistema %1, %2</translation>
    </message>
    <message>
        <source>Le port %1 n&apos;existe pas : vérifiez que le programmateur est branché et le nom du port (menu Programmer &gt; Port, ou option --port).</source>
        <translation>El puerto %1 no existe: compruebe que el programador está conectado y el nombre del puerto (menú Programador &gt; Puerto, u opción --port).</translation>
    </message>
    <message>
        <source>Accès au port %1 refusé : ajoutez votre compte au groupe dialout (sudo usermod -aG dialout $USER), puis fermez la session et reconnectez-vous.</source>
        <translation>Acceso al puerto %1 denegado: añada su cuenta al grupo dialout (sudo usermod -aG dialout $USER) y después cierre la sesión y vuelva a iniciarla.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un port série : choisissez le périphérique du programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).</source>
        <translation>%1 no es un puerto serie: elija el dispositivo del programador (por ejemplo /dev/ttyUSB0 o /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>Le port %1 est déjà utilisé par un autre programme : fermez-le, puis réessayez.</source>
        <translation>El puerto %1 ya lo está usando otro programa: ciérrelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Le port %1 ne peut pas être ouvert : %2.</source>
        <translation>No se puede abrir el puerto %1: %2.</translation>
    </message>
    <message>
        <source>%1 refuse les réglages d&apos;un port série (%2) : choisissez le périphérique du programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).</source>
        <translation>%1 rechaza los ajustes de un puerto serie (%2): elija el dispositivo del programador (por ejemplo /dev/ttyUSB0 o /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>le dossier n&apos;existe pas</source>
        <translation>la carpeta no existe</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>acceso denegado</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>le disque est en lecture seule</source>
        <translation>el disco es de solo lectura</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disco lleno</translation>
    </message>
    <message>
        <source>aucun programme ne lit ce tube : lancez d&apos;abord celui qui le lit</source>
        <translation>ningún programa lee esta tubería: inicie primero el que la lee</translation>
    </message>
    <message>
        <source>erreur E/S %1</source>
        <translation>error de E/S %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de trace %1 : %2</source>
        <translation>No se puede abrir el archivo de traza %1: %2</translation>
    </message>
    <message>
        <source>La ligne plus rapide n&apos;a pas répondu : retour à 19200 bauds.</source>
        <translation>La línea más rápida no ha respondido: vuelta a 19200 baudios.</translation>
    </message>
</context>
<context>
    <name>valdrix::ops</name>
    <message>
        <source>Le circuit est vierge</source>
        <translation>El chip está vacío</translation>
    </message>
    <message>
        <source>Le circuit est protégé (protection du code) : sa mémoire programme se lit 0000 et ne peut pas être contrôlée. Effacez-le d&apos;abord, puis recommencez.</source>
        <translation>El chip está protegido (protección del código): su memoria de programa se lee como 0000 y no puede comprobarse. Bórrelo primero e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>« %1 » : CHAMP=VALEUR attendu, par exemple FOSC=HS.</source>
        <translation>«%1»: se esperaba CAMPO=VALOR, por ejemplo FOSC=HS.</translation>
    </message>
    <message>
        <source>Champ de configuration inconnu : « %1 ». Champs valables : %2.</source>
        <translation>Campo de configuración desconocido: «%1». Campos válidos: %2.</translation>
    </message>
    <message>
        <source>Valeur inconnue pour %1 : « %2 ». Valeurs valables : %3.</source>
        <translation>Valor desconocido para %1: «%2». Valores válidos: %3.</translation>
    </message>
    <message>
        <source>« %1 » : quatre mots hexadécimaux de 0 à 3FFF séparés par des virgules attendus, par exemple 1,A,2,B.</source>
        <translation>«%1»: se esperaban cuatro palabras hexadecimales de 0 a 3FFF separadas por comas, por ejemplo 1,A,2,B.</translation>
    </message>
    <message>
        <source>L&apos;image protège la mémoire programme (CP) : une fois programmé, le circuit ne pourra plus être relu ni vérifié ; seul un effacement lève la protection.</source>
        <translation>La imagen protege la memoria de programa (CP): una vez grabado, el chip ya no podrá leerse ni verificarse; solo un borrado quita la protección.</translation>
    </message>
    <message>
        <source>L&apos;image protège l&apos;EEPROM de données (CPD) : une fois programmée, elle ne pourra plus être relue ni vérifiée ; seul un effacement lève la protection.</source>
        <translation>La imagen protege la EEPROM de datos (CPD): una vez grabada, ya no podrá leerse ni verificarse; solo un borrado quita la protección.</translation>
    </message>
    <message>
        <source>%1 : %2, révision %3</source>
        <translation>%1: %2, revisión %3</translation>
    </message>
    <message>
        <source>%1 : %2, révision %3, pas un PIC16F88</source>
        <translation>%1: %2, revisión %3, no es un PIC16F88</translation>
    </message>
    <message>
        <source>%1 : aucun circuit n&apos;a répondu</source>
        <translation>%1: ningún chip ha respondido</translation>
    </message>
    <message>
        <source>%1 : circuit inconnu</source>
        <translation>%1: chip desconocido</translation>
    </message>
    <message>
        <source>Le circuit est un PIC16F87 (identifiant %1), pas un PIC16F88 : il n&apos;a pas d&apos;entrées analogiques.</source>
        <translation>El chip es un PIC16F87 (identificador %1), no un PIC16F88: no tiene entradas analógicas.</translation>
    </message>
    <message>
        <source>Aucun circuit n&apos;a répondu (identifiant %1). Vérifiez qu&apos;un PIC16F88 est dans le support et dans le bon sens, le câblage, l&apos;alimentation, et que la tension de programmation arrive sur MCLR/VPP.</source>
        <translation>Ningún chip ha respondido (identificador %1). Compruebe que hay un PIC16F88 en el zócalo y en el sentido correcto, el cableado, la alimentación, y que la tensión de programación llega a MCLR/VPP.</translation>
    </message>
    <message>
        <source>Identifiant %1 : circuit inconnu, ce n&apos;est pas un PIC16F88.</source>
        <translation>Identificador %1: chip desconocido, no es un PIC16F88.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne contient aucune donnée à programmer</source>
        <translation>El archivo %1 no contiene ningún dato que grabar</translation>
    </message>
    <message>
        <source>ZONE PROGRAMME</source>
        <translation>GRABANDO</translation>
    </message>
    <message>
        <source>LECTURE EN COURS</source>
        <translation>LEYENDO</translation>
    </message>
    <message>
        <source>RESULTAT DE LA LECTURE</source>
        <translation>RESULTADO DE LA LECTURA</translation>
    </message>
    <message>
        <source>VÉRIFICATION EN COURS</source>
        <translation>VERIFICANDO</translation>
    </message>
    <message>
        <source>CONTRÔLE DE L&apos;EFFACEMENT EN COURS</source>
        <translation>COMPROBANDO EL BORRADO</translation>
    </message>
    <message>
        <source>Programmation réussie</source>
        <translation>Grabación correcta</translation>
    </message>
    <message>
        <source>Erreur de programmation à l&apos;adresse %1</source>
        <translation>Error de grabación en la dirección %1</translation>
    </message>
    <message>
        <source>Chip effacé</source>
        <translation>Chip borrado</translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer le chip</source>
        <translation>No se puede borrar el chip</translation>
    </message>
    <message>
        <source>Lecture complète</source>
        <translation>Lectura completa</translation>
    </message>
    <message>
        <source>Lecture complète
Mémoire programme protégée : elle se lit 0000, l&apos;image lue n&apos;est pas une sauvegarde utilisable du programme.</source>
        <translation>Lectura completa
Memoria de programa protegida: se lee como 0000; la imagen leída no es una copia de seguridad utilizable del programa.</translation>
    </message>
    <message numerus="yes">
        <source>%n blocs sur %1</source>
        <translation>
            <numerusform>%n bloque de %1</numerusform>
            <numerusform>%n bloques de %1</numerusform>
        </translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; la configuration n&apos;a pas pu être relue après la programmation avec protection.</source>
        <translation>La verificación sin protección había sido correcta; no se ha podido volver a leer la configuración tras la grabación con protección.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; relue après la programmation avec protection, la configuration montre que la protection n&apos;a pas pris.</source>
        <translation>La verificación sin protección había sido correcta; leída de nuevo tras la grabación con protección, la configuración muestra que la protección no se ha aplicado.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; relue après la programmation avec protection, la configuration n&apos;est pas celle de l&apos;image.</source>
        <translation>La verificación sin protección había sido correcta; leída de nuevo tras la grabación con protección, la configuración no es la de la imagen.</translation>
    </message>
    <message>
        <source>Première programmation, sans protection : le chip n&apos;est pas protégé.</source>
        <translation>Primera grabación, sin protección: el chip no está protegido.</translation>
    </message>
    <message>
        <source>Le chip n&apos;a pas été protégé : il reste programmé sans protection.</source>
        <translation>El chip no se ha protegido: sigue grabado sin protección.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; la programmation avec protection a échoué.</source>
        <translation>La verificación sin protección había sido correcta; la grabación con protección ha fallado.</translation>
    </message>
    <message>
        <source>Vérifié sans protection, puis effacé et programmé de nouveau avec la protection.</source>
        <translation>Verificado sin protección; después, borrado y grabado de nuevo con la protección.</translation>
    </message>
    <message>
        <source>Pas de réponse du programmateur</source>
        <translation>El programador no responde</translation>
    </message>
    <message>
        <source>Programmation réussie, mémoire programme non vérifiable</source>
        <translation>Grabación correcta, memoria de programa no verificable</translation>
    </message>
    <message>
        <source>Configuration vérifiée, mémoire programme non vérifiable</source>
        <translation>Configuración verificada, memoria de programa no verificable</translation>
    </message>
    <message>
        <source>Programmation et vérification réussies</source>
        <translation>Grabación y verificación correctas</translation>
    </message>
    <message>
        <source>Vérification réussie</source>
        <translation>Verificación correcta</translation>
    </message>
    <message>
        <source>Erreur de vérification à l&apos;adresse %1 : lu %2, attendu %3</source>
        <translation>Error de verificación en la dirección %1: leído %2, esperado %3</translation>
    </message>
    <message>
        <source>Le circuit est protégé (protection du code), l&apos;image ne le protège pas : sa mémoire programme se lit 0000 et n&apos;a pas été comparée.</source>
        <translation>El chip está protegido (protección del código) y la imagen no lo protege: su memoria de programa se lee como 0000 y no se ha comparado.</translation>
    </message>
    <message>
        <source>Mémoire programme protégée : seule la configuration a été vérifiée</source>
        <translation>Memoria de programa protegida: solo se ha verificado la configuración</translation>
    </message>
    <message>
        <source>%1 : lu %2, attendu %3</source>
        <translation>%1: leído %2, esperado %3</translation>
    </message>
    <message numerus="yes">
        <source>Le circuit n&apos;est pas vierge : mot %1 = %2 (%n mots utilisés)</source>
        <translation>
            <numerusform>El chip no está vacío: palabra %1 = %2 (%n palabra usada)</numerusform>
            <numerusform>El chip no está vacío: palabra %1 = %2 (%n palabras usadas)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Les %n octets de l&apos;EEPROM de données n&apos;ont pas été écrits : le programmateur n&apos;a pas de commande pour l&apos;EEPROM.</source>
        <translation>
            <numerusform>No se ha escrito %n byte de la EEPROM de datos: el programador no tiene ninguna orden para la EEPROM.</numerusform>
            <numerusform>No se han escrito los %n bytes de la EEPROM de datos: el programador no tiene ninguna orden para la EEPROM.</numerusform>
        </translation>
    </message>
    <message>
        <source>LECTURE INCOMPLÈTE : %1</source>
        <translation>LECTURA INCOMPLETA: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents</source>
        <translation>
            <numerusform>%n palabra distinta</numerusform>
            <numerusform>%n palabras distintas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>et %n autres mots différents</source>
        <translation>
            <numerusform>y %n palabra distinta más</numerusform>
            <numerusform>y %n palabras distintas más</numerusform>
        </translation>
    </message>
    <message>
        <source>Programmation arrêtée : le circuit est effacé, rien n&apos;y est écrit</source>
        <translation>Grabación detenida: el chip está borrado, no se ha escrito nada en él</translation>
    </message>
    <message>
        <source>Programmation arrêtée à l&apos;adresse %1 : le circuit est à moitié programmé</source>
        <translation>Grabación detenida en la dirección %1: el chip está grabado a medias</translation>
    </message>
    <message>
        <source>Lecture arrêtée : %1</source>
        <translation>Lectura detenida: %1</translation>
    </message>
    <message>
        <source>Vérification arrêtée : %1</source>
        <translation>Verificación detenida: %1</translation>
    </message>
    <message>
        <source>Vérification arrêtée : %1 ; le circuit est programmé, mais n&apos;a pas été vérifié</source>
        <translation>Verificación detenida: %1; el chip está grabado, pero no se ha verificado</translation>
    </message>
    <message>
        <source>Contrôle de l&apos;effacement arrêté : %1</source>
        <translation>Comprobación del borrado detenida: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::session</name>
    <message>
        <source>Pas de fichier ouvert</source>
        <translation>Ningún archivo abierto</translation>
    </message>
    <message>
        <source>Fichier %1</source>
        <translation>Archivo %1</translation>
    </message>
    <message>
        <source>Erreur inattendue</source>
        <translation>Error inesperado</translation>
    </message>
    <message>
        <source>(modifié)</source>
        <translation>(modificado)</translation>
    </message>
    <message>
        <source>Fichier %1 (rechargé à %2)</source>
        <translation>Archivo %1 (cargado de nuevo a las %2)</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être ouvert : l&apos;image affichée ne change pas.</source>
        <translation>No se ha podido abrir el archivo %1: la imagen mostrada no cambia.</translation>
    </message>
    <message>
        <source>Fichier refusé : il n&apos;est ni programmé ni enregistré</source>
        <translation>Archivo rechazado: no se grabará ni se guardará</translation>
    </message>
    <message>
        <source>Le fichier %1 est refusé.</source>
        <translation>El archivo %1 ha sido rechazado.</translation>
    </message>
    <message>
        <source>lecture.hex</source>
        <translation>lectura.hex</translation>
    </message>
    <message>
        <source>lecture-%1.hex</source>
        <translation>lectura-%1.hex</translation>
    </message>
    <message>
        <source>Le fichier %1 a été refusé : les tableaux n&apos;en montrent qu&apos;une partie, qui n&apos;est pas enregistrée.</source>
        <translation>El archivo %1 ha sido rechazado: las tablas solo muestran una parte, que no se guarda.</translation>
    </message>
    <message>
        <source>La lecture est incomplète (%1) : les tableaux ne montrent qu&apos;une partie du circuit, qui n&apos;est pas enregistrée.</source>
        <translation>La lectura está incompleta (%1): las tablas solo muestran una parte del chip, que no se guarda.</translation>
    </message>
    <message>
        <source>Journal %1 : %2</source>
        <translation>Diario %1: %2</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Fichier compteur %1 : %2</source>
        <translation>Archivo contador %1: %2</translation>
    </message>
    <message>
        <source>impossible d&apos;écrire à côté de lui</source>
        <translation>no se puede escribir junto a él</translation>
    </message>
    <message>
        <source>verrouillé par un autre programme</source>
        <translation>bloqueado por otro programa</translation>
    </message>
    <message>
        <source>Le numéro de série irait dans les emplacements ID (2000-2003), que le fichier ou --id donnent déjà.</source>
        <translation>El número de serie iría en las posiciones ID (2000-2003), que el archivo o --id ya dan.</translation>
    </message>
    <message>
        <source>Le numéro de série (%1-%2) sort de la mémoire programme (0000-0FFF).</source>
        <translation>El número de serie (%1-%2) se sale de la memoria de programa (0000-0FFF).</translation>
    </message>
    <message>
        <source>Le numéro de série (%1-%2) recouvre le mot %3, que le fichier emploie.</source>
        <translation>El número de serie (%1-%2) se solapa con la palabra %3, que el archivo usa.</translation>
    </message>
    <message>
        <source>Le numéro de série %1 ne tient pas dans le format %2 (%3 au plus).</source>
        <translation>El número de serie %1 no cabe en el formato %2 (%3 como máximo).</translation>
    </message>
    <message>
        <source>ligne illisible « %1 »</source>
        <translation>línea ilegible «%1»</translation>
    </message>
    <message>
        <source>le prochain numéro (next) manque</source>
        <translation>falta el número siguiente (next)</translation>
    </message>
</context>
<context>
    <name>valdrix::settings</name>
    <message>
        <source>contenu abîmé</source>
        <translation>contenido dañado</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>acceso denegado</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>error de lectura</translation>
    </message>
    <message>
        <source>Le fichier de réglages %1 n&apos;a pas pu être lu (%2) : les réglages par défaut sont pris, dont le port %3.</source>
        <translation>No se ha podido leer el archivo de ajustes %1 (%2): se usan los ajustes por omisión, entre ellos el puerto %3.</translation>
    </message>
</context>
</TS>
