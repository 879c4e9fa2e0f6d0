<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>valdrix::app</name>
    <message>
        <source>hex files (*.hex)</source>
        <translation>HEX files (*.hex)</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Warning</translation>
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
        <translation>The configuration of the displayed image has changed.</translation>
    </message>
    <message>
        <source>Enregistrer les modifications ?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ignorer</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Programmer le circuit avec cette protection ?</source>
        <translation>Program the chip with this protection?</translation>
    </message>
    <message>
        <source>Programmer</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Attente après ouverture</source>
        <translation>Wait After Opening</translation>
    </message>
    <message>
        <source>Millisecondes d&apos;attente après chaque ouverture du port, pour un programmateur qui redémarre à l&apos;ouverture (0 : aucune attente) :</source>
        <translation>Milliseconds to wait each time the port is opened, for a programmer that restarts when its port opens (0: no wait):</translation>
    </message>
    <message>
        <source>Fichiers Intel HEX (*.hex *.ihex)</source>
        <translation>Intel HEX files (*.hex *.ihex)</translation>
    </message>
    <message>
        <source>Tous les fichiers (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas l&apos;adresse d&apos;un mot du PIC 16F88. Les adresses, en hexadécimal : mémoire programme 0000 à 0FFF, configuration 2000 à 200F, EEPROM 2100 à 21FF.</source>
        <translation>&quot;%1&quot; is not a word address of the PIC 16F88. Valid addresses, in hexadecimal: program memory 0000 to 0FFF, configuration 2000 to 200F, EEPROM 2100 to 21FF.</translation>
    </message>
    <message>
        <source>Aller à l&apos;adresse</source>
        <translation>Go to Address</translation>
    </message>
    <message>
        <source>Adresse du mot, en hexadécimal (par exemple 0123, 2007 ou 2100) :</source>
        <translation>Word address, in hexadecimal (for example 0123, 2007 or 2100):</translation>
    </message>
    <message>
        <source>Le fichier %1 a changé sur le disque depuis qu&apos;il a été lu, et la configuration de l&apos;image affichée a été modifiée.</source>
        <translation>The file %1 has changed on disk since it was read, and the configuration of the displayed image has changed.</translation>
    </message>
    <message>
        <source>Recharger le fichier (les modifications sont perdues) ou garder les modifications ?</source>
        <translation>Reload the file and discard your changes, or keep your changes?</translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Garder les modifications</source>
        <translation>Keep Changes</translation>
    </message>
    <message>
        <source>Le fichier %1 a changé sur le disque depuis qu&apos;il a été lu : l&apos;enregistrer remplace ce qu&apos;il contient maintenant par l&apos;image affichée.</source>
        <translation>The file %1 has changed on disk since it was read: saving it replaces its current contents with the displayed image.</translation>
    </message>
    <message>
        <source>Remplacer le fichier ?</source>
        <translation>Replace the file?</translation>
    </message>
    <message>
        <source>Remplacer</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>valdrix::app::AboutBox</name>
    <message>
        <source>Programmateur de PIC 16F88</source>
        <translation>PIC 16F88 programmer</translation>
    </message>
    <message>
        <source>Version %1, licence GPL-3.0-or-later</source>
        <translation>Version %1, licence GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 ou ultérieure</source>
        <translation>GNU General Public License, version 3 or later</translation>
    </message>
</context>
<context>
    <name>valdrix::app::ConfigWindow</name>
    <message>
        <source>Valdrix configuration du circuit</source>
        <translation>Valdrix Chip Configuration</translation>
    </message>
    <message>
        <source>Mot de configuration 1</source>
        <translation>Configuration word 1</translation>
    </message>
    <message>
        <source>Mot de configuration 2</source>
        <translation>Configuration word 2</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Identifiant du circuit (%1)</source>
        <translation>Device ID (%1)</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Emplacement ID (%1)</source>
        <translation>ID location (%1)</translation>
    </message>
    <message>
        <source>Emplacements ID (%1-%2) :</source>
        <translation>ID locations (%1-%2):</translation>
    </message>
    <message>
        <source>%1 ne tient pas dans l&apos;emplacement ID %2 : le circuit en garde 14 bits, de 0000 à 3FFF. L&apos;emplacement n&apos;est pas changé.</source>
        <translation>%1 does not fit in ID location %2: the chip stores only 14 bits, 0000 to 3FFF. The location was not changed.</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferenceMarks</name>
    <message>
        <source>Lu sur le chip : %1</source>
        <translation>Read from the chip: %1</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferencesModel</name>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Attendu</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>Lu</source>
        <translation>Read Back</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DifferencesWindow</name>
    <message>
        <source>Valdrix différences</source>
        <translation>Valdrix Differences</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Aucune différence relevée par la dernière vérification</source>
        <translation>The last verification found no differences</translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents à la dernière vérification</source>
        <translation>
            <numerusform>The last verification found %n differing word</numerusform>
            <numerusform>The last verification found %n differing words</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::app::DisassemblyModel</name>
    <message>
        <source>Entrée ou double clic : montre ce mot dans la mémoire programme</source>
        <translation>Enter or double-click: show this word in program memory</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Mot</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>Instruction</translation>
    </message>
    <message>
        <source>Opérandes</source>
        <translation>Operands</translation>
    </message>
</context>
<context>
    <name>valdrix::app::DisassemblyWindow</name>
    <message>
        <source>Valdrix désassemblage</source>
        <translation>Valdrix Disassembly</translation>
    </message>
    <message>
        <source>Désassemblage de la mémoire programme</source>
        <translation>Program memory disassembly</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>valdrix::app::MainWindow</name>
    <message>
        <source>Valdrix mémoire programme</source>
        <translation>Valdrix program memory</translation>
    </message>
    <message>
        <source>Valdrix configuration mémoire</source>
        <translation>Valdrix configuration memory</translation>
    </message>
    <message>
        <source>Valdrix mémoire EEPROM</source>
        <translation>Valdrix EEPROM memory</translation>
    </message>
    <message>
        <source>Cochez Programmer &gt; Vérifier avant protection pour la vérifier avant de la protéger.</source>
        <translation>Turn on Programmer &gt; Verify Before Protection to verify it before it is protected.</translation>
    </message>
    <message>
        <source>EEPROM non lue : le programmateur n&apos;a pas de commande pour la lire</source>
        <translation>EEPROM not read: the programmer has no command to read it</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Data %1</source>
        <translation>Data %1</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Ouvrir</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Enregistrer sous…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Programmer</source>
        <translation>&amp;Programmer</translation>
    </message>
    <message>
        <source>&amp;Tout</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>&amp;Effacer</source>
        <translation>&amp;Erase</translation>
    </message>
    <message>
        <source>&amp;Lire</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>&amp;Vérifier</source>
        <translation>&amp;Verify</translation>
    </message>
    <message>
        <source>Vérifier l&apos;e&amp;ffacement</source>
        <translation>Blank &amp;Check</translation>
    </message>
    <message>
        <source>Vérifier &amp;après programmation</source>
        <translation>Verify &amp;After Programming</translation>
    </message>
    <message>
        <source>Vérifier avant p&amp;rotection</source>
        <translation>Verify &amp;Before Protection</translation>
    </message>
    <message>
        <source>&amp;Voir</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Config ID</source>
        <translation>&amp;Config ID</translation>
    </message>
    <message>
        <source>&amp;Data</source>
        <translation>&amp;Data EEPROM</translation>
    </message>
    <message>
        <source>&amp;Programme</source>
        <translation>&amp;Program Memory</translation>
    </message>
    <message>
        <source>Co&amp;nfiguration</source>
        <translation>Co&amp;nfiguration</translation>
    </message>
    <message>
        <source>&amp;Aller à l&apos;adresse…</source>
        <translation>&amp;Go to Address…</translation>
    </message>
    <message>
        <source>Dé&amp;sassemblage</source>
        <translation>D&amp;isassembly</translation>
    </message>
    <message>
        <source>Di&amp;fférences</source>
        <translation>Di&amp;fferences</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;A propos</source>
        <translation>&amp;About</translation>
    </message>
</context>
<context>
    <name>valdrix::app::PortMenu</name>
    <message>
        <source>Port série</source>
        <translation>Serial Port</translation>
    </message>
    <message>
        <source>Chemin du port série (par exemple /dev/ttyUSB0 ou /dev/pts/3) :</source>
        <translation>Serial port path (for example /dev/ttyUSB0 or /dev/pts/3):</translation>
    </message>
    <message>
        <source>Aucun port série trouvé</source>
        <translation>No serial port found</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>P&amp;ort</translation>
    </message>
    <message>
        <source>&amp;Autre…</source>
        <translation>&amp;Other…</translation>
    </message>
    <message>
        <source>&amp;Autre… (%1)</source>
        <translation>&amp;Other… (%1)</translation>
    </message>
    <message>
        <source>A&amp;ttente après ouverture…</source>
        <translation>&amp;Wait After Opening…</translation>
    </message>
</context>
<context>
    <name>valdrix::app::RecentFilesMenu</name>
    <message>
        <source>Aucun fichier récent</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;existe plus ; il est retiré des fichiers récents.</source>
        <translation>The file %1 no longer exists and has been removed from the recent files.</translation>
    </message>
    <message>
        <source>Fichiers &amp;récents</source>
        <translation>&amp;Recent Files</translation>
    </message>
</context>
<context>
    <name>valdrix::chip</name>
    <message>
        <source>LP, quartz basse consommation</source>
        <translation>LP, low-power crystal</translation>
    </message>
    <message>
        <source>XT, quartz ou résonateur</source>
        <translation>XT, crystal or resonator</translation>
    </message>
    <message>
        <source>HS, quartz ou résonateur haute vitesse</source>
        <translation>HS, high-speed crystal or resonator</translation>
    </message>
    <message>
        <source>EC, horloge externe, E/S sur RA6</source>
        <translation>EC, external clock, I/O on RA6</translation>
    </message>
    <message>
        <source>INTRC, oscillateur interne, E/S sur RA6 et RA7</source>
        <translation>INTRC, internal oscillator, I/O on RA6 and RA7</translation>
    </message>
    <message>
        <source>INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7</source>
        <translation>INTRC, internal oscillator, CLKO on RA6, I/O on RA7</translation>
    </message>
    <message>
        <source>RC externe, E/S sur RA6</source>
        <translation>External RC, I/O on RA6</translation>
    </message>
    <message>
        <source>RC externe, CLKO sur RA6</source>
        <translation>External RC, CLKO on RA6</translation>
    </message>
    <message>
        <source>désactivé</source>
        <translation>disabled</translation>
    </message>
    <message>
        <source>activé</source>
        <translation>enabled</translation>
    </message>
    <message>
        <source>activée</source>
        <translation>enabled</translation>
    </message>
    <message>
        <source>désactivée</source>
        <translation>disabled</translation>
    </message>
    <message>
        <source>E/S numérique RA5, MCLR relié à VDD à l&apos;intérieur</source>
        <translation>RA5 digital I/O, MCLR tied to VDD internally</translation>
    </message>
    <message>
        <source>MCLR, remise à zéro externe</source>
        <translation>MCLR, external reset</translation>
    </message>
    <message>
        <source>désactivée, RB3 en E/S numérique</source>
        <translation>disabled, RB3 is digital I/O</translation>
    </message>
    <message>
        <source>activée, RB3 sert de broche PGM</source>
        <translation>enabled, RB3 is the PGM pin</translation>
    </message>
    <message>
        <source>protégée</source>
        <translation>protected</translation>
    </message>
    <message>
        <source>non protégée</source>
        <translation>not protected</translation>
    </message>
    <message>
        <source>0000-0FFF protégé</source>
        <translation>0000-0FFF protected</translation>
    </message>
    <message>
        <source>0000-07FF protégé</source>
        <translation>0000-07FF protected</translation>
    </message>
    <message>
        <source>0000-00FF protégé</source>
        <translation>0000-00FF protected</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>none</translation>
    </message>
    <message>
        <source>activé, RB6 et RB7 réservés au débogueur</source>
        <translation>enabled, RB6 and RB7 reserved for the debugger</translation>
    </message>
    <message>
        <source>protégée, 0000-0FFF</source>
        <translation>protected, 0000-0FFF</translation>
    </message>
    <message>
        <source>Oscillateur</source>
        <translation>Oscillator</translation>
    </message>
    <message>
        <source>Chien de garde</source>
        <translation>Watchdog timer</translation>
    </message>
    <message>
        <source>Temporisation à la mise sous tension</source>
        <translation>Power-up timer</translation>
    </message>
    <message>
        <source>Broche RA5/MCLR</source>
        <translation>RA5/MCLR pin</translation>
    </message>
    <message>
        <source>Remise à zéro sur baisse de tension</source>
        <translation>Brown-out reset</translation>
    </message>
    <message>
        <source>Programmation basse tension</source>
        <translation>Low-voltage programming</translation>
    </message>
    <message>
        <source>Protection de l&apos;EEPROM de données</source>
        <translation>Data EEPROM protection</translation>
    </message>
    <message>
        <source>Protection en écriture de la flash</source>
        <translation>Flash write protection</translation>
    </message>
    <message>
        <source>Débogueur intégré</source>
        <translation>In-circuit debugger</translation>
    </message>
    <message>
        <source>Broche CCP1</source>
        <translation>CCP1 pin</translation>
    </message>
    <message>
        <source>Protection du code</source>
        <translation>Code protection</translation>
    </message>
    <message>
        <source>Moniteur d&apos;horloge de sécurité</source>
        <translation>Fail-safe clock monitor</translation>
    </message>
    <message>
        <source>Basculement horloge interne/externe</source>
        <translation>Internal/external clock switchover</translation>
    </message>
</context>
<context>
    <name>valdrix::cli</name>
    <message>
        <source>fichier.hex</source>
        <translation>file.hex</translation>
    </message>
    <message>
        <source>Efface le chip, le programme avec ce fichier, puis vérifie ce qui a été écrit.</source>
        <translation>Erases the chip, programs it with this file, then verifies what was written.</translation>
    </message>
    <message>
        <source>Compare le chip avec ce fichier, sans rien écrire.</source>
        <translation>Compares the chip with this file, writing nothing.</translation>
    </message>
    <message>
        <source>sortie.hex</source>
        <translation>output.hex</translation>
    </message>
    <message>
        <source>Lit le chip et l&apos;enregistre dans ce fichier (un fichier existant n&apos;est remplacé qu&apos;avec --force).</source>
        <translation>Reads the chip and saves it to this file (an existing file is only replaced with --force).</translation>
    </message>
    <message>
        <source>Efface le chip.</source>
        <translation>Erases the chip.</translation>
    </message>
    <message>
        <source>Programmateur de PIC 16F88 relié à un port série.</source>
        <translation>PIC 16F88 programmer on a serial port.</translation>
    </message>
    <message>
        <source>Programmateur de PIC 16F88 relié à un port série.

Sans action, la fenêtre s&apos;ouvre. Une action (--program, --verify, --read,
--erase, --blank-check ou --disassemble, une seule à la fois) travaille sans
fenêtre ni écran : l&apos;avancement et le résultat s&apos;affichent sur la sortie
d&apos;erreur, le désassemblage sur la sortie standard.
Exemple : valdrix --port /dev/ttyUSB0 --program blink.hex</source>
        <translation>PIC 16F88 programmer on a serial port.

Without an action, the window opens. An action (--program, --verify, --read,
--erase, --blank-check or --disassemble, one at a time) runs without a window
or a display: progress and results are written to standard error, the
disassembly to standard output.
Example: valdrix --port /dev/ttyUSB0 --program blink.hex</translation>
    </message>
    <message>
        <source>Codes de sortie :</source>
        <translation>Exit codes:</translation>
    </message>
    <message>
        <source>L&apos;option --%1 est donnée deux fois.</source>
        <translation>Option --%1 was given more than once.</translation>
    </message>
    <message>
        <source>--%1 attend un nom de fichier.</source>
        <translation>--%1 expects a file name.</translation>
    </message>
    <message>
        <source>--no-verify ne s&apos;emploie qu&apos;avec --program.</source>
        <translation>--no-verify can only be used with --program.</translation>
    </message>
    <message>
        <source>--verify-before-protect ne s&apos;emploie qu&apos;avec --program, sans --no-verify.</source>
        <translation>--verify-before-protect can only be used with --program, and not with --no-verify.</translation>
    </message>
    <message>
        <source>--force ne s&apos;emploie qu&apos;avec --read, --program ou --trace.</source>
        <translation>--force can only be used with --read, --program or --trace.</translation>
    </message>
    <message>
        <source>%1 ou %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>Langue de l&apos;interface pour cette fois : %1. Sans cette option, la première des langues du système (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) que Valdrix parle, sinon le français.</source>
        <translation>Language of the interface for this run: %1. Without this option, the first of the system&apos;s languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that Valdrix speaks, else French.</translation>
    </message>
    <message>
        <source>langue</source>
        <translation>language</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un texte UTF-8 valable : Valdrix ne peut pas employer ce nom tel quel et n&apos;en prendra pas un autre. Renommez le fichier (par exemple avec convmv) puis recommencez.</source>
        <translation>&quot;%1&quot; is not valid UTF-8 text: Valdrix cannot use this name as it is and will not take another one. Rename the file (for example with convmv), then try again.</translation>
    </message>
    <message>
        <source>Sans action : fichier HEX que la fenêtre ouvre au démarrage.</source>
        <translation>Without an action: a HEX file for the window to open at startup.</translation>
    </message>
    <message>
        <source>[fichier.hex]</source>
        <translation>[file.hex]</translation>
    </message>
    <message>
        <source>Affiche cette aide.</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>Affiche la version du programme.</source>
        <translation>Shows the program&apos;s version.</translation>
    </message>
    <message>
        <source>Port série du programmateur, par exemple /dev/ttyUSB0. Sans cette option, le port choisi en dernier dans la fenêtre, sinon COM1 (/dev/ttyS0).</source>
        <translation>The programmer&apos;s serial port, for example /dev/ttyUSB0. Without this option, the port last chosen in the window, else COM1 (/dev/ttyS0).</translation>
    </message>
    <message>
        <source>périphérique</source>
        <translation>device</translation>
    </message>
    <message>
        <source>Après chaque ouverture du port, attendre ce nombre de millisecondes et ignorer ce que le programmateur envoie pendant ce temps (pour un programmateur qui redémarre à l&apos;ouverture du port, typiquement 2000). 0 par défaut.</source>
        <translation>Each time the port is opened, wait this many milliseconds and ignore anything the programmer sends in that time (for a programmer that restarts when its port opens, typically 2000). Default: 0.</translation>
    </message>
    <message>
        <source>Avec --program : ne vérifie pas le chip après l&apos;avoir programmé.</source>
        <translation>With --program: does not verify the chip after programming it.</translation>
    </message>
    <message>
        <source>Avec --program, pour un fichier qui protège la mémoire programme (CP) : le programme d&apos;abord sans protection et le vérifie en entier, puis efface le chip et le programme de nouveau avec la protection. Sans cette option, après la protection seule la configuration peut être vérifiée (code de sortie 4).</source>
        <translation>With --program, for a file that protects the program memory (CP): programs it first without protection and verifies all of it, then erases the chip and programs it again with the protection. Without this option, only the configuration can be verified after the protection (exit code 4).</translation>
    </message>
    <message>
        <source>Avec --read ou --trace : remplace le fichier s&apos;il existe. Avec --program : programme un fichier qui a des données hors de la mémoire du chip.</source>
        <translation>With --read or --trace: replaces the file if it exists. With --program: programs a file that has data outside the chip&apos;s memory.</translation>
    </message>
    <message>
        <source>Écrit dans ce fichier tout ce qui passe sur le port série, une ligne par envoi et par réception, avec l&apos;heure en millisecondes depuis l&apos;ouverture du port (avec ou sans fenêtre). Ni le fichier HEX, ni le port, ni un fichier existant sans --force ; /dev/stdout et /dev/stderr conviennent. Une trace qui ne peut pas suivre perd des lignes, jamais la commande.</source>
        <translation>Writes everything that passes over the serial port to this file, one line per transmission or reception, with the time in milliseconds since the port was opened (with or without the window). Not the HEX file, not the port, and not an existing file without --force; /dev/stdout and /dev/stderr work. A trace that cannot keep up loses lines, never the command.</translation>
    </message>
    <message>
        <source>fichier</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Argument inattendu : %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>--port attend un nom de port, par exemple /dev/ttyUSB0.</source>
        <translation>--port expects a port name, for example /dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --settle : « %1 » (un nombre de millisecondes de 0 à 60000).</source>
        <translation>Invalid value for --settle: &quot;%1&quot; (a number of milliseconds from 0 to 60000).</translation>
    </message>
    <message>
        <source>--trace attend un nom de fichier.</source>
        <translation>--trace expects a file name.</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour --lang : « %1 » (%2).</source>
        <translation>Invalid value for --lang: &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <source>réussite</source>
        <translation>success</translation>
    </message>
    <message>
        <source>erreur d&apos;utilisation, ou fichier illisible, impossible à écrire, qui n&apos;est pas un fichier HEX valable, qui n&apos;a rien à programmer ou qui a des données hors du chip (sans --force)</source>
        <translation>usage error, or a file that cannot be read or written, that is not a valid HEX file, that has nothing to program or that has data outside the chip (without --force)</translation>
    </message>
    <message>
        <source>le port série ne peut pas être ouvert : rien n&apos;a été envoyé</source>
        <translation>the serial port cannot be opened: nothing was sent</translation>
    </message>
    <message>
        <source>fait, mais pas entièrement vérifiable : protection du code, la mémoire programme se lit 0000</source>
        <translation>done, but not fully verifiable: code protection, the program memory reads as 0000</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant l&apos;effacement : le circuit n&apos;est peut-être pas effacé. Rebranchez le programmateur, puis recommencez.</source>
        <translation>The connection to the programmer (%1) was lost during the erase: the chip may not be erased. Reconnect the programmer and try again.</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ajoutez --force pour le programmer quand même.</source>
        <translation>Add --force to program it anyway.</translation>
    </message>
    <message>
        <source>écriture</source>
        <translation>writing</translation>
    </message>
    <message>
        <source>vérification</source>
        <translation>verifying</translation>
    </message>
    <message>
        <source>lecture</source>
        <translation>reading</translation>
    </message>
    <message>
        <source>Ajoutez --verify-before-protect pour vérifier la mémoire programme avant de la protéger.</source>
        <translation>Add --verify-before-protect to verify the program memory before it is protected.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2</source>
        <translation>Unable to save %1: %2</translation>
    </message>
    <message>
        <source>%1 existe déjà : ajoutez --force pour le remplacer.</source>
        <translation>%1 already exists: add --force to replace it.</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (tube, périphérique ou socket)</source>
        <translation>it is not a regular file (pipe, device or socket)</translation>
    </message>
    <message>
        <source>%1 : le dossier n&apos;existe pas</source>
        <translation>%1: the folder does not exist</translation>
    </message>
    <message>
        <source>%1 existe déjà : il est apparu pendant la lecture, qui n&apos;a pas été enregistrée. Ajoutez --force pour le remplacer.</source>
        <translation>%1 already exists: it appeared during the read, which was not saved. Add --force to replace it.</translation>
    </message>
    <message>
        <source>Le fichier de trace %1 est %2 : choisissez-en un autre.</source>
        <translation>The trace file %1 is %2: choose another one.</translation>
    </message>
    <message>
        <source>aussi le fichier où --read enregistre</source>
        <translation>also the file --read saves to</translation>
    </message>
    <message>
        <source>aussi le fichier HEX que la fenêtre ouvre</source>
        <translation>also the HEX file the window opens</translation>
    </message>
    <message>
        <source>aussi le fichier HEX de la commande</source>
        <translation>also the command&apos;s HEX file</translation>
    </message>
    <message>
        <source>le port du programmateur, qui prendrait la trace pour des commandes</source>
        <translation>the programmer&apos;s port, which would take the trace for commands</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de trace %1 : %2</source>
        <translation>Unable to open the trace file %1: %2</translation>
    </message>
    <message>
        <source>Le fichier de trace %1 existe déjà : ajoutez --force pour le remplacer.</source>
        <translation>The trace file %1 already exists: add --force to replace it.</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>plus personne ne lisait</source>
        <translation>nothing was reading it any more</translation>
    </message>
    <message>
        <source>fichier trop volumineux</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>erreur E/S %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>%1 et %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>Vérifie que le chip est effacé, sans rien écrire : la mémoire programme, les ID et CONFIG1 à 3FFF, les deux bits de CONFIG2 à 1. Code de sortie 0 si le circuit est vierge, 1 sinon.</source>
        <translation>Checks that the chip is erased, writing nothing: the program memory, the IDs and CONFIG1 at 3FFF, the two bits of CONFIG2 at 1. Exit code 0 if the chip is blank, 1 otherwise.</translation>
    </message>
    <message>
        <source>Plusieurs programmateurs à la fois, un résumé à la fin :
  valdrix --program blink.hex --port /dev/ttyUSB0 --port /dev/ttyUSB1
  Résumé :
  /dev/ttyUSB0  Programmation et vérification réussies  (6,1 s)
  /dev/ttyUSB1  Erreur de programmation à l&apos;adresse 0050  (1,0 s)
  Ports en échec : /dev/ttyUSB1</source>
        <translation>Several programmers at once, with a summary at the end:
  valdrix --program blink.hex --port /dev/ttyUSB0 --port /dev/ttyUSB1
  Summary:
  /dev/ttyUSB0  Programming and verification successful  (6.1 s)
  /dev/ttyUSB1  Programming error at address 0050  (1.0 s)
  Failed ports: /dev/ttyUSB1</translation>
    </message>
    <message>
        <source>Avec --program ou --verify : change ces champs de la configuration de l&apos;image avant de l&apos;employer, les autres bits restant ceux du fichier. Noms et valeurs de la directive CONFIG de gpasm, par exemple FOSC=INTOSCIO,WDTE=ON,LVP=OFF ; l&apos;option peut être répétée.</source>
        <translation>With --program or --verify: changes these fields of the image&apos;s configuration before it is used, the other bits staying as the file has them. Names and values of gpasm&apos;s CONFIG directive, for example FOSC=INTOSCIO,WDTE=ON,LVP=OFF; the option may be repeated.</translation>
    </message>
    <message>
        <source>CHAMP=VALEUR[,...]</source>
        <translation>FIELD=VALUE[,...]</translation>
    </message>
    <message>
        <source>Avec --program ou --verify : les quatre emplacements ID (2000-2003), mots hexadécimaux, par exemple 1,A,2,B.</source>
        <translation>With --program or --verify: the four ID locations (2000-2003), as hexadecimal words, for example 1,A,2,B.</translation>
    </message>
    <message>
        <source>--config et --id ne s&apos;emploient qu&apos;avec --program ou --verify.</source>
        <translation>--config and --id can only be used with --program or --verify.</translation>
    </message>
    <message>
        <source>Donnée plusieurs fois avec une action, l&apos;action est faite sur chaque port en même temps, un résumé à la fin ; --read et --trace écrivent alors un fichier par port, le nom du port avant l&apos;extension (sortie-ttyUSB0.hex).</source>
        <translation>Given more than once with an action, the action runs on every port at the same time, with a summary at the end; --read and --trace then write one file per port, with the port&apos;s name before the extension (output-ttyUSB0.hex).</translation>
    </message>
    <message>
        <source>Sans cette option : l&apos;attente réglée dans la fenêtre (Programmer &gt; Port &gt; Attente après ouverture…).</source>
        <translation>Without this option: the wait set in the window (Programmer &gt; Port &gt; Wait After Opening…).</translation>
    </message>
    <message>
        <source>contrôle d&apos;effacement</source>
        <translation>blank check</translation>
    </message>
    <message>
        <source>effacement</source>
        <translation>erasing</translation>
    </message>
    <message>
        <source>démarrage</source>
        <translation>starting</translation>
    </message>
    <message>
        <source>arrêté avant la fin</source>
        <translation>stopped before the end</translation>
    </message>
    <message>
        <source>le programme n&apos;a pas pu être lancé</source>
        <translation>the program could not be started</translation>
    </message>
    <message>
        <source>terminé</source>
        <translation>done</translation>
    </message>
    <message>
        <source>échec</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>Résumé :</source>
        <translation>Summary:</translation>
    </message>
    <message>
        <source>Tous les ports ont réussi.</source>
        <translation>All ports succeeded.</translation>
    </message>
    <message>
        <source>Ports en échec : %1</source>
        <translation>Failed ports: %1</translation>
    </message>
    <message>
        <source>Plusieurs --port ne s&apos;emploient qu&apos;avec une action, pas avec la fenêtre.</source>
        <translation>More than one --port requires an action: the window uses one port.</translation>
    </message>
    <message>
        <source>Le port %1 est donné deux fois.</source>
        <translation>Port %1 was given more than once.</translation>
    </message>
    <message>
        <source>Les ports %1 et %2 donneraient les mêmes noms de fichier : nommez-les autrement.</source>
        <translation>Ports %1 and %2 would produce the same file names: use other names for them.</translation>
    </message>
    <message>
        <source>Avec plusieurs ports, --trace écrit un fichier par port (le nom du port avant l&apos;extension) : %1 ne convient pas.</source>
        <translation>With more than one port, --trace writes one file per port (the port&apos;s name before the extension): %1 cannot be used.</translation>
    </message>
    <message>
        <source>Affiche la mémoire programme de ce fichier en instructions du PIC, une ligne par mot, les mots vierges (3FFF) omis, comme gpdasm -p p16f88 : adresse, mot, instruction et opérandes. N&apos;emploie pas le programmateur.</source>
        <translation>Prints the program memory of this file as PIC instructions, one line per word, blank words (3FFF) left out, as gpdasm -p p16f88 does: address, word, instruction and operands. Does not use the programmer.</translation>
    </message>
    <message>
        <source>Une seule action à la fois : --program, --verify, --read, --erase, --blank-check ou --disassemble.</source>
        <translation>One action at a time: --program, --verify, --read, --erase, --blank-check or --disassemble.</translation>
    </message>
    <message>
        <source>Le désassemblage n&apos;a pas pu être écrit en entier sur la sortie standard.</source>
        <translation>The disassembly could not be written in full to standard output.</translation>
    </message>
    <message>
        <source>--disassemble n&apos;emploie pas le programmateur : donnez-le sans --port.</source>
        <translation>--disassemble does not use the programmer: give it without --port.</translation>
    </message>
    <message>
        <source>Essayez « valdrix --help » pour la liste des options.</source>
        <translation>Try &quot;valdrix --help&quot; for the list of options.</translation>
    </message>
    <message>
        <source>Le champ %1 est donné deux fois dans --config (%2, puis %3) : donnez-lui une seule valeur.</source>
        <translation>Field %1 was given more than once in --config (%2, then %3): give it only one value.</translation>
    </message>
    <message>
        <source>Ports faits, mais pas entièrement vérifiables : %1</source>
        <translation>Ports done, but not fully verifiable: %1</translation>
    </message>
    <message>
        <source>Les ports %1 et %2 écriraient le même fichier %3 : choisissez d&apos;autres noms.</source>
        <translation>Ports %1 and %2 would write the same file %3: choose other names.</translation>
    </message>
    <message>
        <source>%1: le fichier %2 serait le port %3 : choisissez un autre nom.</source>
        <translation>%1: the file %2 would be the port %3: choose another name.</translation>
    </message>
    <message>
        <source>%1 et %2 sont le même port : il est donné deux fois.</source>
        <translation>%1 and %2 are the same port, given twice.</translation>
    </message>
    <message>
        <source>Avec plusieurs ports, --read enregistre un fichier par port (le nom du port avant l&apos;extension) : %1 ne convient pas.</source>
        <translation>With more than one port, --read saves one file per port (the port&apos;s name before the extension): %1 cannot be used.</translation>
    </message>
    <message>
        <source>le chip ou le programmateur a échoué : pas de réponse, trame refusée, différence à la vérification, protection qui n&apos;a pas pris, aucun circuit n&apos;a répondu (identifiant 0000 ou 3FFF) ou circuit inconnu, liaison coupée pendant la commande</source>
        <translation>the chip or the programmer failed: no response, frame rejected, difference found by the verification, protection that did not take, no chip answered (ID 0000 or 3FFF) or an unknown chip, connection lost during the command</translation>
    </message>
    <message numerus="yes">
        <source>%n n&apos;ont pas pu être écrites (%1)</source>
        <translation>
            <numerusform>%n could not be written (%1)</numerusform>
            <numerusform>%n could not be written (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ont été abandonnées, le lecteur ne suivait pas</source>
        <translation>
            <numerusform>%n was dropped because the reader did not keep up</numerusform>
            <numerusform>%n were dropped because the reader did not keep up</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>trace incomplète : sur les %n lignes de %1, %2.</source>
        <translation>
            <numerusform>incomplete trace: of the %n line of %1, %2.</numerusform>
            <numerusform>incomplete trace: of the %n lines of %1, %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a percentage: 25 %</comment>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>valdrix::image</name>
    <message>
        <source>Ligne %1 : %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n octets de données</source>
        <translation>
            <numerusform>%n data byte</numerusform>
            <numerusform>%n data bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>enregistrement trop court (%1 caractères, %2 au moins)</source>
        <translation>record too short (%1 characters, at least %2)</translation>
    </message>
    <message>
        <source>longueur incorrecte pour %1 (%2 caractères attendus, plus de %3 lus)</source>
        <translation>wrong length for %1 (%2 characters expected, more than %3 read)</translation>
    </message>
    <message>
        <source>longueur incorrecte pour %1 (%2 caractères attendus, %3 lus)</source>
        <translation>wrong length for %1 (%2 characters expected, %3 read)</translation>
    </message>
    <message>
        <source>somme de contrôle incorrecte (lue %1, calculée %2)</source>
        <translation>wrong checksum (read %1, computed %2)</translation>
    </message>
    <message>
        <source>le code de début « : » manque</source>
        <translation>the start code &quot;:&quot; is missing</translation>
    </message>
    <message>
        <source>caractère non hexadécimal en position %1</source>
        <translation>non-hexadecimal character at position %1</translation>
    </message>
    <message>
        <source>ligne trop longue</source>
        <translation>line too long</translation>
    </message>
    <message>
        <source>type d&apos;enregistrement inconnu (%1)</source>
        <translation>unknown record type (%1)</translation>
    </message>
    <message>
        <source>enregistrement d&apos;adresse étendue de %1 au lieu de 2</source>
        <translation>extended address record of %1 instead of 2</translation>
    </message>
    <message>
        <source>Le fichier a été raccourci pendant sa lecture</source>
        <translation>The file was shortened while it was read</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas d&apos;enregistrement de fin : il est peut-être incomplet</source>
        <translation>The file %1 has no end record: it may be incomplete</translation>
    </message>
    <message>
        <source>Le fichier %1 continue après son enregistrement de fin, à la ligne %2 : la suite n&apos;est pas chargée. Deux fichiers ont-ils été mis bout à bout ?</source>
        <translation>The file %1 goes on after its end record, at line %2: the rest is not loaded. Were two files joined end to end?</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2</source>
        <translation>Unable to save %1: %2</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>dossier introuvable</source>
        <translation>folder not found</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Fichier introuvable</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Nom de fichier incorrect</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>Trop de fichiers ouverts</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Accès au fichier refusé</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Disque plein</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Fichier trop volumineux</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Disque protégé en écriture</source>
        <translation>Disk write-protected</translation>
    </message>
    <message>
        <source>Erreur E/S %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (tube, périphérique ou socket)</source>
        <translation>it is not a regular file (pipe, device or socket)</translation>
    </message>
    <message numerus="yes">
        <source>Le fichier %1 contient %n octets de données hors de la mémoire du PIC 16F88 : ils ne seront pas programmés. Ce fichier est-il fait pour ce circuit ?</source>
        <translation>
            <numerusform>The file %1 contains %n data byte outside the memory of the PIC 16F88: it will not be programmed. Is this file meant for this chip?</numerusform>
            <numerusform>The file %1 contains %n data bytes outside the memory of the PIC 16F88: they will not be programmed. Is this file meant for this chip?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::link</name>
    <message>
        <source>Une commande du programmateur est déjà en cours : attendez qu&apos;elle se termine.</source>
        <translation>A programmer command is already running: wait for it to finish.</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant la commande, qui n&apos;est pas allée à son terme : le circuit peut être à moitié programmé. Rebranchez le programmateur, puis recommencez.</source>
        <translation>The connection to the programmer (%1) was lost during the command, which did not finish: the chip may be partly programmed. Reconnect the programmer and try again.</translation>
    </message>
    <message>
        <source>La liaison avec le programmateur (%1) a été coupée pendant la lecture du circuit, qui n&apos;est pas allée à son terme. Une lecture ne modifie pas le circuit. Rebranchez le programmateur, puis recommencez.</source>
        <translation>The connection to the programmer (%1) was lost while the chip was being read, and the read did not finish. Reading does not change the chip. Reconnect the programmer and try again.</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>argument invalide</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>trop de niveaux de liens symboliques</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>ressource temporairement indisponible</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>appel système interrompu</source>
        <translation>interrupted system call</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>fichier occupé</source>
        <translation>file busy</translation>
    </message>
    <message>
        <source>valeur trop grande</source>
        <translation>value too large</translation>
    </message>
    <message>
        <source>erreur système %1, %2</source>
        <translation>system error %1, %2</translation>
    </message>
    <message>
        <source>Le port %1 n&apos;existe pas : vérifiez que le programmateur est branché et le nom du port (menu Programmer &gt; Port, ou option --port).</source>
        <translation>The port %1 does not exist: check that the programmer is connected and that the port name is right (menu Programmer &gt; Port, or option --port).</translation>
    </message>
    <message>
        <source>Accès au port %1 refusé : ajoutez votre compte au groupe dialout (sudo usermod -aG dialout $USER), puis fermez la session et reconnectez-vous.</source>
        <translation>Access to the port %1 was denied: add your account to the dialout group (sudo usermod -aG dialout $USER), then log out and log back in.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un port série : choisissez le périphérique du programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).</source>
        <translation>%1 is not a serial port: choose the programmer&apos;s device (for example /dev/ttyUSB0 or /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>Le port %1 est déjà utilisé par un autre programme : fermez-le, puis réessayez.</source>
        <translation>The port %1 is already in use by another program: close it, then try again.</translation>
    </message>
    <message>
        <source>Le port %1 ne peut pas être ouvert : %2.</source>
        <translation>The port %1 cannot be opened: %2.</translation>
    </message>
    <message>
        <source>%1 refuse les réglages d&apos;un port série (%2) : choisissez le périphérique du programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).</source>
        <translation>%1 does not accept serial port settings (%2): choose the programmer&apos;s device (for example /dev/ttyUSB0 or /dev/ttyACM0).</translation>
    </message>
    <message>
        <source>le dossier n&apos;existe pas</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>le disque est en lecture seule</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>aucun programme ne lit ce tube : lancez d&apos;abord celui qui le lit</source>
        <translation>no program is reading this pipe: start the reader first</translation>
    </message>
    <message>
        <source>erreur E/S %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de trace %1 : %2</source>
        <translation>Unable to open the trace file %1: %2</translation>
    </message>
</context>
<context>
    <name>valdrix::ops</name>
    <message>
        <source>%1 : %2, révision %3</source>
        <translation>%1: %2, revision %3</translation>
    </message>
    <message>
        <source>%1 : %2, révision %3, pas un PIC16F88</source>
        <translation>%1: %2, revision %3, not a PIC16F88</translation>
    </message>
    <message>
        <source>%1 : aucun circuit n&apos;a répondu</source>
        <translation>%1: no chip answered</translation>
    </message>
    <message>
        <source>%1 : circuit inconnu</source>
        <translation>%1: unknown chip</translation>
    </message>
    <message>
        <source>Le circuit est un PIC16F87 (identifiant %1), pas un PIC16F88 : il n&apos;a pas d&apos;entrées analogiques.</source>
        <translation>The chip is a PIC16F87 (ID %1), not a PIC16F88: it has no analog inputs.</translation>
    </message>
    <message>
        <source>Aucun circuit n&apos;a répondu (identifiant %1). Vérifiez qu&apos;un PIC16F88 est dans le support et dans le bon sens, le câblage, l&apos;alimentation, et que la tension de programmation arrive sur MCLR/VPP.</source>
        <translation>No chip answered (ID %1). Check that a PIC16F88 is in the socket the right way round, the wiring, the power supply, and that the programming voltage reaches MCLR/VPP.</translation>
    </message>
    <message>
        <source>Identifiant %1 : circuit inconnu, ce n&apos;est pas un PIC16F88.</source>
        <translation>ID %1: unknown chip, it is not a PIC16F88.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne contient aucune donnée à programmer</source>
        <translation>The file %1 contains no data to program</translation>
    </message>
    <message>
        <source>ZONE PROGRAMME</source>
        <translation>PROGRAMMING</translation>
    </message>
    <message>
        <source>LECTURE EN COURS</source>
        <translation>READING</translation>
    </message>
    <message>
        <source>RESULTAT DE LA LECTURE</source>
        <translation>READ RESULT</translation>
    </message>
    <message>
        <source>Programmation réussie</source>
        <translation>Programming successful</translation>
    </message>
    <message>
        <source>Erreur de programmation à l&apos;adresse %1</source>
        <translation>Programming error at address %1</translation>
    </message>
    <message>
        <source>Chip effacé</source>
        <translation>Chip erased</translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer le chip</source>
        <translation>Unable to erase the chip</translation>
    </message>
    <message>
        <source>Lecture complète</source>
        <translation>Read complete</translation>
    </message>
    <message>
        <source>Lecture complète
Mémoire programme protégée : elle se lit 0000, l&apos;image lue n&apos;est pas une sauvegarde utilisable du programme.</source>
        <translation>Read complete
Program memory protected: it reads as 0000, so the image read is not a usable backup of the program.</translation>
    </message>
    <message numerus="yes">
        <source>%n blocs sur %1</source>
        <translation>
            <numerusform>%n block of %1</numerusform>
            <numerusform>%n blocks of %1</numerusform>
        </translation>
    </message>
    <message>
        <source>LECTURE INCOMPLÈTE : %1</source>
        <translation>INCOMPLETE READ: %1</translation>
    </message>
    <message>
        <source>Première programmation, sans protection : le chip n&apos;est pas protégé.</source>
        <translation>First programming, without protection: the chip is not protected.</translation>
    </message>
    <message>
        <source>Le chip n&apos;a pas été protégé : il reste programmé sans protection.</source>
        <translation>The chip was not protected: it remains programmed without protection.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; la programmation avec protection a échoué.</source>
        <translation>Verification without protection had succeeded; programming with protection then failed.</translation>
    </message>
    <message>
        <source>Vérifié sans protection, puis effacé et programmé de nouveau avec la protection.</source>
        <translation>Verified without protection, then erased and programmed again with the protection.</translation>
    </message>
    <message>
        <source>Pas de réponse du programmateur</source>
        <translation>No response from the programmer</translation>
    </message>
    <message>
        <source>Programmation réussie, mémoire programme non vérifiable</source>
        <translation>Programming successful, program memory not verifiable</translation>
    </message>
    <message>
        <source>Configuration vérifiée, mémoire programme non vérifiable</source>
        <translation>Configuration verified, program memory not verifiable</translation>
    </message>
    <message>
        <source>Programmation et vérification réussies</source>
        <translation>Programming and verification successful</translation>
    </message>
    <message>
        <source>Vérification réussie</source>
        <translation>Verification successful</translation>
    </message>
    <message>
        <source>Erreur de vérification à l&apos;adresse %1 : lu %2, attendu %3</source>
        <translation>Verification error at address %1: read %2, expected %3</translation>
    </message>
    <message>
        <source>Mémoire programme protégée : seule la configuration a été vérifiée</source>
        <translation>Program memory protected: only the configuration was verified</translation>
    </message>
    <message>
        <source>Le circuit est vierge</source>
        <translation>The chip is blank</translation>
    </message>
    <message>
        <source>Le circuit est protégé (protection du code) : sa mémoire programme se lit 0000 et ne peut pas être contrôlée. Effacez-le d&apos;abord, puis recommencez.</source>
        <translation>The chip is protected (code protection): its program memory reads as 0000 and cannot be checked. Erase it first, then try again.</translation>
    </message>
    <message>
        <source>« %1 » : CHAMP=VALEUR attendu, par exemple FOSC=HS.</source>
        <translation>&quot;%1&quot;: FIELD=VALUE expected, for example FOSC=HS.</translation>
    </message>
    <message>
        <source>Champ de configuration inconnu : « %1 ». Champs valables : %2.</source>
        <translation>Unknown configuration field: &quot;%1&quot;. Valid fields: %2.</translation>
    </message>
    <message>
        <source>Valeur inconnue pour %1 : « %2 ». Valeurs valables : %3.</source>
        <translation>Unknown value for %1: &quot;%2&quot;. Valid values: %3.</translation>
    </message>
    <message>
        <source>« %1 » : quatre mots hexadécimaux de 0 à 3FFF séparés par des virgules attendus, par exemple 1,A,2,B.</source>
        <translation>&quot;%1&quot;: four hexadecimal words from 0 to 3FFF separated by commas expected, for example 1,A,2,B.</translation>
    </message>
    <message>
        <source>L&apos;image protège la mémoire programme (CP) : une fois programmé, le circuit ne pourra plus être relu ni vérifié ; seul un effacement lève la protection.</source>
        <translation>The image protects the program memory (CP): once programmed, the chip can no longer be read back or verified; only erasing it removes the protection.</translation>
    </message>
    <message>
        <source>L&apos;image protège l&apos;EEPROM de données (CPD) : une fois programmée, elle ne pourra plus être relue ni vérifiée ; seul un effacement lève la protection.</source>
        <translation>The image protects the data EEPROM (CPD): once programmed, it can no longer be read back or verified; only erasing the chip removes the protection.</translation>
    </message>
    <message>
        <source>CONTRÔLE DE L&apos;EFFACEMENT EN COURS</source>
        <translation>BLANK CHECK</translation>
    </message>
    <message>
        <source>%1 : lu %2, attendu %3</source>
        <translation>%1: read %2, expected %3</translation>
    </message>
    <message>
        <source>VÉRIFICATION EN COURS</source>
        <translation>VERIFYING</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; la configuration n&apos;a pas pu être relue après la programmation avec protection.</source>
        <translation>Verification without protection had succeeded; the configuration could not be read back after programming with protection.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; relue après la programmation avec protection, la configuration montre que la protection n&apos;a pas pris.</source>
        <translation>Verification without protection had succeeded; read back after programming with protection, the configuration shows that the protection did not take.</translation>
    </message>
    <message>
        <source>La vérification sans protection avait réussi ; relue après la programmation avec protection, la configuration n&apos;est pas celle de l&apos;image.</source>
        <translation>Verification without protection had succeeded; read back after programming with protection, the configuration does not match the image.</translation>
    </message>
    <message>
        <source>Le circuit est protégé (protection du code), l&apos;image ne le protège pas : sa mémoire programme se lit 0000 et n&apos;a pas été comparée.</source>
        <translation>The chip is protected (code protection), the image does not protect it: its program memory reads as 0000 and was not compared.</translation>
    </message>
    <message numerus="yes">
        <source>Le circuit n&apos;est pas vierge : mot %1 = %2 (%n mots utilisés)</source>
        <translation>
            <numerusform>The chip is not blank: word %1 = %2 (%n word used)</numerusform>
            <numerusform>The chip is not blank: word %1 = %2 (%n words used)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Les %n octets de l&apos;EEPROM de données n&apos;ont pas été écrits : le programmateur n&apos;a pas de commande pour l&apos;EEPROM.</source>
        <translation>
            <numerusform>%n data EEPROM byte was not written: the programmer has no command for the EEPROM.</numerusform>
            <numerusform>The %n data EEPROM bytes were not written: the programmer has no command for the EEPROM.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mots différents</source>
        <translation>
            <numerusform>%n word differs</numerusform>
            <numerusform>%n words differ</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>et %n autres mots différents</source>
        <translation>
            <numerusform>and %n other word differs</numerusform>
            <numerusform>and %n other words differ</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>valdrix::session</name>
    <message>
        <source>Pas de fichier ouvert</source>
        <translation>No file open</translation>
    </message>
    <message>
        <source>Fichier %1</source>
        <translation>File %1</translation>
    </message>
    <message>
        <source>lecture.hex</source>
        <translation>read.hex</translation>
    </message>
    <message>
        <source>lecture-%1.hex</source>
        <translation>read-%1.hex</translation>
    </message>
    <message>
        <source>Erreur inattendue</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>Fichier %1 (rechargé à %2)</source>
        <translation>File %1 (reloaded at %2)</translation>
    </message>
    <message>
        <source>Fichier refusé : il n&apos;est ni programmé ni enregistré</source>
        <translation>File rejected: it will not be programmed or saved</translation>
    </message>
    <message>
        <source>Le fichier %1 est refusé.</source>
        <translation>The file %1 was rejected.</translation>
    </message>
    <message>
        <source>Le fichier %1 a été refusé : les tableaux n&apos;en montrent qu&apos;une partie, qui n&apos;est pas enregistrée.</source>
        <translation>The file %1 was rejected: the tables show only part of it, which will not be saved.</translation>
    </message>
    <message>
        <source>La lecture est incomplète (%1) : les tableaux ne montrent qu&apos;une partie du circuit, qui n&apos;est pas enregistrée.</source>
        <translation>The read is incomplete (%1): the tables show only part of the chip, which will not be saved.</translation>
    </message>
    <message>
        <source>(modifié)</source>
        <translation>(modified)</translation>
    </message>
    <message>
        <source>Le fichier %1 n&apos;a pas pu être ouvert : l&apos;image affichée ne change pas.</source>
        <translation>The file %1 could not be opened: the displayed image is unchanged.</translation>
    </message>
</context>
<context>
    <name>valdrix::settings</name>
    <message>
        <source>contenu abîmé</source>
        <translation>damaged content</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>Le fichier de réglages %1 n&apos;a pas pu être lu (%2) : les réglages par défaut sont pris, dont le port %3.</source>
        <translation>The settings file %1 could not be read (%2): the default settings are used, including port %3.</translation>
    </message>
</context>
</TS>
