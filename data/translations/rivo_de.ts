<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Rivo</name>
    <message>
        <source>RIVO Help</source>
        <translation>RIVO-Hilfe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
    <message>
        <source>The help file RIVO.HLP could not be found.</source>
        <translation>Die Hilfedatei RIVO.HLP wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Rivo</source>
        <translation>Rivo</translation>
    </message>
    <message>
        <source>Click To Edit Disk</source>
        <translation>Disc ändern</translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Rivo developers</source>
        <translation>Copyright © 2026 Die Rivo-Entwickler</translation>
    </message>
    <message>
        <source>Rivo Disk Entry</source>
        <translation>Rivo-Disc-Eintrag</translation>
    </message>
    <message>
        <source>Rivo Version 1.0  Copyright (C) 2026 The Rivo developers</source>
        <translation>Rivo Version 1.0  Copyright (C) 2026 Die Rivo-Entwickler</translation>
    </message>
    <message>
        <source>Disk Class:</source>
        <translation>Disk-Klasse:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Disc-Titel:</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Kommando:</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Alt Command:</source>
        <translation>Alternativ:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Finden</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Update and Exit</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Exit w/o Update</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>CD &amp;Classes</source>
        <translation>CD-&amp;Klassen</translation>
    </message>
    <message>
        <source>Delete CD</source>
        <translation>CD löschen</translation>
    </message>
    <message>
        <source>&amp;Default Drive</source>
        <translation>&amp;Standardlaufwerk</translation>
    </message>
    <message>
        <source>&amp;Tips</source>
        <translation>&amp;Tipps</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Rivo</translation>
    </message>
    <message>
        <source>Enter Title/Description of CD (Optional)</source>
        <translation>Titel oder Beschreibung der CD eingeben (freiwillig)</translation>
    </message>
    <message>
        <source>Enter Name of Class</source>
        <translation>Namen der Klasse eingeben</translation>
    </message>
    <message>
        <source>Enter Command to Launch CD (Required)</source>
        <translation>Kommando eingeben, das die CD startet (nötig)</translation>
    </message>
    <message>
        <source>Enter Command options for this CD (Optional)</source>
        <translation>Kommando-Optionen für diese CD eingeben (freiwillig)</translation>
    </message>
    <message>
        <source>Enter Working Directory</source>
        <translation>Arbeitsverzeichnis eingeben</translation>
    </message>
    <message>
        <source>Enter Alt Command to Launch CD (Optional)</source>
        <translation>Alternatives Kommando für die CD eingeben (freiwillig)</translation>
    </message>
    <message>
        <source>Enter Alt Command options for this CD (Optional)</source>
        <translation>Optionen des alternativen Kommandos für diese CD eingeben (freiwillig)</translation>
    </message>
    <message>
        <source>Find the program for Command</source>
        <translation>Programm für das Kommando finden</translation>
    </message>
    <message>
        <source>Find the Directory</source>
        <translation>Ordner finden</translation>
    </message>
    <message>
        <source>Find the program for Alt Command</source>
        <translation>Programm für das alternative Kommando finden</translation>
    </message>
    <message>
        <source>Previous entry</source>
        <translation>Voriger Eintrag</translation>
    </message>
    <message>
        <source>Next entry</source>
        <translation>Nächster Eintrag</translation>
    </message>
    <message>
        <source>Select the Program to run to launch this CD</source>
        <translation>Das Programm wählen, das diese CD startet</translation>
    </message>
    <message>
        <source>Select a file in the Working Directory for this CD</source>
        <translation>Eine Datei im Arbeitsverzeichnis dieser CD wählen</translation>
    </message>
    <message>
        <source>Select the Alt Program to run to launch this CD</source>
        <translation>Das alternative Programm wählen, das diese CD startet</translation>
    </message>
    <message>
        <source>Enter letter of default CD-ROM Drive</source>
        <translation>Buchstaben des Standard-CD-ROM-Laufwerks eingeben</translation>
    </message>
    <message>
        <source>The changes have not been saved. Leave without saving them?</source>
        <translation>Die Änderungen sind nicht gespeichert. Ohne Speichern beenden?</translation>
    </message>
    <message>
        <source>ORT Tips</source>
        <translation>ORT-Tipps</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Mehr dazu</translation>
    </message>
    <message>
        <source>Don&apos;t show this info again</source>
        <translation>Nicht mehr zeigen</translation>
    </message>
    <message>
        <source>Add a new tip?</source>
        <translation>Einen neuen Tipp anlegen?</translation>
    </message>
    <message>
        <source>New Tip?</source>
        <translation>Neuer Tipp?</translation>
    </message>
    <message>
        <source>What is the Help Key?</source>
        <translation>Wie lautet der Hilfeschlüssel?</translation>
    </message>
    <message>
        <source>Save All Changes and Exit</source>
        <translation>Alle Änderungen speichern und beenden</translation>
    </message>
    <message>
        <source>Exit Without Saving Any Changes</source>
        <translation>Beenden, ohne Änderungen zu speichern</translation>
    </message>
    <message>
        <source>Rivo Class Entry/Edit</source>
        <translation>Rivo: Klasse eintragen/bearbeiten</translation>
    </message>
    <message>
        <source>Rivo Disc Entry/Edit</source>
        <translation>Rivo: Disc eintragen/bearbeiten</translation>
    </message>
    <message>
        <source>Cmd Opts:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Rivo: no disc in any drive</source>
        <translation>Rivo: keine Disc in einem Laufwerk</translation>
    </message>
    <message>
        <source>There is no disc in any drive.</source>
        <translation>In keinem Laufwerk liegt eine Disc.</translation>
    </message>
    <message>
        <source>Put a disc in a drive and start Rivo again, or open a disc image to run it as if it were in a drive.</source>
        <translation>Legen Sie eine Disc in ein Laufwerk und starten Sie Rivo erneut, oder öffnen Sie ein Disc-Abbild, um es wie eine Disc im Laufwerk zu starten.</translation>
    </message>
    <message>
        <source>&amp;Open Disc Image...</source>
        <translation>Disc-Abbild &amp;öffnen …</translation>
    </message>
    <message>
        <source>Open Disc Image</source>
        <translation>Disc-Abbild öffnen</translation>
    </message>
    <message>
        <source>Disc images (*.iso *.cue *.toc *.nrg *.ISO *.CUE *.TOC *.NRG);;All files (*)</source>
        <translation>Disc-Abbilder (*.iso *.cue *.toc *.nrg *.ISO *.CUE *.TOC *.NRG);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>OK, back to the editor</source>
        <translation>OK, zurück zum Editor</translation>
    </message>
    <message>
        <source>OK, end Rivo</source>
        <translation>OK, Rivo beenden</translation>
    </message>
    <message>
        <source>ALT</source>
        <translation>ALT</translation>
    </message>
    <message>
        <source>Memory: %1 MB free</source>
        <translation>Speicher: %1 MB frei</translation>
    </message>
    <message>
        <source>Prior</source>
        <translation>Voriger</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Can&apos;t be turned off</source>
        <translation>Lässt sich nicht abschalten</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tipp</translation>
    </message>
    <message>
        <source>MusicBrainz disc ID %1   FreeDB ID %2</source>
        <translation>MusicBrainz-Disc-ID %1   FreeDB-ID %2</translation>
    </message>
    <message>
        <source>Cancel the search of the dat lists</source>
        <translation>Die Suche in den Dat-Listen abbrechen</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Zusammenführen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>&amp;Merge Conflict Copy...</source>
        <translation>Konfliktkopie &amp;zusammenführen …</translation>
    </message>
    <message>
        <source>&amp;Look up online</source>
        <translation>Online &amp;nachschlagen</translation>
    </message>
</context>
</TS>
