#!/usr/bin/env python3
"""Writes the expected exports of events.sql with Python's own sqlite3, json and csv modules, as an
oracle independent of the C++ code: events_export.json, events_export.csv, the empty-log pair, and
csv_quoting.csv, each field of csv_quoting_fields.bin (NUL-separated) written as a one-field row."""
import csv
import io
import json
import re
import sqlite3
from pathlib import Path

HERE = Path(__file__).parent
NAMES = ["skill_created", "skill_run", "skill_edited", "skill_deleted", "skill_exported", "skill_imported"]
HEX = "[0-9a-fA-F]"
HYPHENATED = f"{HEX}{{8}}-{HEX}{{4}}-{HEX}{{4}}-{HEX}{{4}}-{HEX}{{12}}"
UUID_FORMS = [re.compile(f) for f in (f"{HEX}{{32}}", HYPHENATED, r"\{" + HYPHENATED + r"\}", "urn:uuid:" + HYPHENATED)]


def read_uuid(text):
    """The four UUID text forms; anything else names no skill."""
    if not isinstance(text, str) or not any(f.fullmatch(text) for f in UUID_FORMS):
        return None
    digits = re.sub("[^0-9a-fA-F]", "", text.removeprefix("urn:uuid:")).lower()
    return f"{digits[0:8]}-{digits[8:12]}-{digits[12:16]}-{digits[16:20]}-{digits[20:32]}"


def events(sql):
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE execution_events (id INTEGER PRIMARY KEY AUTOINCREMENT, skill_id TEXT, "
               "event_type TEXT NOT NULL, at INTEGER NOT NULL, payload_json TEXT)")
    db.executescript(sql)
    rows = db.execute("SELECT id, skill_id, event_type, at, payload_json FROM execution_events ORDER BY at ASC, id ASC")
    return [{"id": i, "skill_id": read_uuid(s), "event_type": t if t in NAMES else "skill_run", "at": a,
             "payload_json": p} for i, s, t, a, p in rows]


def as_csv(log):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["id", "skill_id", "event_type", "at"])
    for e in log:
        writer.writerow([e["id"], e["skill_id"] or "", e["event_type"], e["at"]])
    return out.getvalue()


def write(name, text):
    (HERE / name).write_bytes(text.encode("utf-8"))


log = events((HERE / "events.sql").read_text(encoding="utf-8"))
write("events_export.json", json.dumps(log, indent=2, ensure_ascii=False))
write("events_export.csv", as_csv(log))
write("events_export_empty.json", json.dumps([], indent=2, ensure_ascii=False))
write("events_export_empty.csv", as_csv([]))

# Python quotes a lone empty field (""), which the export never writes alone; the fields are not empty.
# Python quotes a field holding a character of its line terminator, so rows end in CR LF here (a lone CR
# is quoted too) and each row's CR LF becomes the export's LF.
fields = (HERE / "csv_quoting_fields.bin").read_bytes().decode("utf-8").split("\0")
assert all(fields)
rows = []
for field in fields:
    row = io.StringIO()
    csv.writer(row, lineterminator="\r\n").writerow([field])
    rows.append(row.getvalue().removesuffix("\r\n") + "\n")
write("csv_quoting.csv", "".join(rows))
