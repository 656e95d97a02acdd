#!/usr/bin/env python3
"""Builds the skill files the archive tests read, hostile ones among them, with Python's zipfile.

Usage: make_archives.py FOLDER. FOLDER holds valid.json (a valid skill document) and content/*.json
(documents to wrap one by one); the archives are written into FOLDER as <case>.zip.
"""
import io
import os
import struct
import sys
import zipfile

LOCAL = b"PK\x03\x04"
CENTRAL = b"PK\x01\x02"
END = b"PK\x05\x06"


def archive(entries, compression=zipfile.ZIP_DEFLATED):
    """entries: (name, bytes) pairs, or ZipInfo/bytes pairs; written in order."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as zf:
        for name, data in entries:
            if name.endswith("/"):
                zf.writestr(zipfile.ZipInfo(name), b"")
            else:
                zf.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data, compress_type=compression)
    return bytearray(buffer.getvalue())


def patch_headers(data, local_at, central_at, **fields):
    """Sets fields of the first local header and the first central header alike."""
    offsets = {"flags": (6, 8, "<H"), "crc": (14, 16, "<I"), "size": (22, 24, "<I")}
    for field, value in fields.items():
        local, central, fmt = offsets[field]
        struct.pack_into(fmt, data, local_at + local, value)
        struct.pack_into(fmt, data, central_at + central, value)
    return data


def first_headers(data):
    return data.index(LOCAL), data.index(CENTRAL)


def bomb(size):
    """A skill.json of `size` spaces, streamed into the archive so it is never held whole."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as zf:
        info = zipfile.ZipInfo("skill.json", (1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        with zf.open(info, "w") as entry:
            chunk = b" " * (1 << 20)
            for _ in range(size // len(chunk)):
                entry.write(chunk)
    return buffer.getvalue()


def main(folder):
    with open(os.path.join(folder, "valid.json"), "rb") as f:
        skill = f.read()
    text = b"not a skill\n"
    png = b"\x89PNG\r\n\x1a\n" + b"\0" * 64
    cases = {
        "stored": archive([("skill.json", skill)], zipfile.ZIP_STORED),
        "deflated": archive([("skill.json", skill)]),
        "with_icon": archive([("icon.png", png), ("skill.json", skill)]),
        "five_entries": archive([("skill.json", skill)] + [(f"{n}.txt", text) for n in "abcd"]),
        "icon_only": archive([("icon.png", png)]),
        "skill_then_text": archive([("skill.json", skill), ("notes.txt", text)]),
        "text_then_skill": archive([("notes.txt", text), ("skill.json", skill)]),
        "capital_name": archive([("Skill.json", skill)]),
        "in_folder": archive([("skills/skill.json", skill)]),
        "folder_entry": archive([("skill/", b""), ("skill.json", skill)]),
        "parent_name": archive([("../skill.json", skill)]),
        "absolute_name": archive([("/skill.json", skill)]),
        "two_skills": archive([("skill.json", skill), ("skill.json", skill)]),
        "exact_limit": archive([("skill.json", skill + b" " * (262144 - len(skill)))]),
        "over_limit": archive([("skill.json", skill + b" " * (262145 - len(skill)))]),
        "big_icon": archive([("skill.json", skill), ("icon.png", b"\0" * 600000)]),
        "bzip2": archive([("skill.json", skill)], zipfile.ZIP_BZIP2),
        "bomb": bomb(16 << 20),
        "text_file": text,
        "png_file": png,
    }

    data = archive([("skill.json", skill)])
    local, central = first_headers(data)
    cases["declared_4gib"] = patch_headers(bytearray(data), local, central, size=0xFFFFFFFE)
    cases["encrypted"] = patch_headers(bytearray(data), local, central, flags=1)
    crc = struct.unpack_from("<I", data, local + 14)[0]
    cases["bad_crc"] = patch_headers(bytearray(data), local, central, crc=crc ^ 0xFFFFFFFF)
    cases["truncated_directory"] = data[: central + 20]
    name_at_local, name_at_central = local + 30, central + 46
    odd = bytearray(data)
    odd[name_at_local + 9] = odd[name_at_central + 9] = 0xFF  # "skill.jso\xff"
    cases["non_utf8_name"] = odd
    many = bytearray(data)
    end = many.rindex(END)
    struct.pack_into("<HH", many, end + 8, 0xFFFF, 0xFFFF)
    cases["declared_65535_entries"] = many

    content = os.path.join(folder, "content")
    for name in sorted(os.listdir(content)) if os.path.isdir(content) else []:
        with open(os.path.join(content, name), "rb") as f:
            cases["content-" + name[: -len(".json")]] = archive([("skill.json", f.read())])

    for name, data in cases.items():
        with open(os.path.join(folder, name + ".zip"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
