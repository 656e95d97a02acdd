#!/usr/bin/env python3
"""Reads a written skill file with Python's zipfile and checks what a skill file must be.

Usage: check_export.py FILE JSON. Prints nothing and exits 0 when FILE holds exactly skill.json,
deflated, dated 1980-01-01 00:00:00, mode 100644, its CRC right and its bytes those of JSON.
"""
import sys
import zipfile


def main(path, expected_path):
    with open(expected_path, "rb") as f:
        expected = f.read()
    problems = []
    with zipfile.ZipFile(path) as zf:
        infos = zf.infolist()
        if [i.filename for i in infos] != ["skill.json"]:
            problems.append(f"entries {[i.filename for i in infos]}")
        info = infos[0]
        checks = {
            "compression": (info.compress_type, zipfile.ZIP_DEFLATED),
            "date": (info.date_time, (1980, 1, 1, 0, 0, 0)),
            "mode": (info.external_attr >> 16, 0o100644),
            "comment": (zf.comment, b""),
            "encrypted": (info.flag_bits & 1, 0),
            "extra": (info.extra, b""),
            "bad entry": (zf.testzip(), None),
            "content": (zf.read("skill.json") == expected, True),
        }
        for what, (found, wanted) in checks.items():
            if found != wanted:
                problems.append(f"{what}: {found!r}, expected {wanted!r}")
    if problems:
        print("\n".join(problems))
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
