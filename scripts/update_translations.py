#!/usr/bin/env python3
"""Brings the translation catalogues up to date with the sources.

Runs lupdate over Host/ into the three catalogues (obsolete entries dropped), then, in the
en_US catalogue, fills each unfinished entry whose source text already has a finished English
translation in another context or in the JSON files named on the command line. Prints the entries that are still unfinished: those need a
translator.
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TS_DIR = os.path.join(ROOT, "Host", "resources", "translations")
LOCALES = ["en_US", "zh_CN", "zh_TW"]


def run_lupdate():
    for locale in LOCALES:
        ts = os.path.join(TS_DIR, "host_%s.ts" % locale)
        subprocess.run(["lupdate", "-silent", "-no-obsolete", "-locations", "none", "-source-language", "zh_CN",
                        "-target-language", locale, "-recursive", os.path.join(ROOT, "Host"), "-ts", ts],
                       check=True)


def finished_english():
    """Source text -> English, from the catalogue as it stands (texts that moved keep theirs)."""
    known = {}
    for message in ET.parse(os.path.join(TS_DIR, "host_en_US.ts")).iter("message"):
        tr = message.find("translation")
        if tr is not None and tr.get("type") is None and (tr.text or ""):
            known.setdefault(message.findtext("source"), tr.text)
    return known


def fill_english(known):
    path = os.path.join(TS_DIR, "host_en_US.ts")
    tree = ET.parse(path)
    missing = []
    for context in tree.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            tr = message.find("translation")
            if tr is None or tr.get("type") is None:
                continue
            source = message.findtext("source")
            if source in known:
                tr.text = known[source]
                del tr.attrib["type"]
            else:
                missing.append("%s: %s" % (name, source))
    tree.write(path, encoding="utf-8", xml_declaration=True)
    # ElementTree drops the doctype lupdate writes; put it back.
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if "<!DOCTYPE TS>" not in text:
        text = text.replace("?>\n", "?>\n<!DOCTYPE TS>\n", 1)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return missing


if __name__ == "__main__":
    known = finished_english()
    # Optional: a JSON object of source text -> English for texts new to the catalogue.
    for extra in sys.argv[1:]:
        with open(extra, encoding="utf-8") as f:
            known.update(json.load(f))
    run_lupdate()
    missing = fill_english(known)
    for entry in missing:
        print("untranslated", entry)
    sys.exit(1 if missing else 0)
