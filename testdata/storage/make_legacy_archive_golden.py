#!/usr/bin/env python3
"""Writes legacy_setup_archive.json, the archive document of the legacy setup skill the storage tests
build (legacy_setup_skill(1)), with Python's json module: the members in declaration order at every
depth, compact, nothing after the document."""
import json
from pathlib import Path

HERE = Path(__file__).parent


def action(kind, params):
    return {"type": kind, "params": params}


def step(act):
    return {"kind": "action", "action": act, "on_error": "continue"}


player = {"binding_id": "binding-player", "display_name": "Player"}
flow = {
    "targets": [],
    "steps": [
        step(action("set_device", {"setting": {"kind": "volume", "device_id": "dev"},
                                   "value": {"kind": "percent", "value": 30}})),
        step(action("open_web", {"url": "https://example.com/radio"})),
        {"kind": "if", "condition": {"kind": "app_running", "app": player},
         "then_steps": [{"kind": "wait", "milliseconds": 0}],
         "else_steps": [step(action("open_app", {"app": player}))]},
    ],
}
skill = {
    "schema_version": 6,
    "id": "00000000-0000-0000-0000-000000000001",
    "name": "Skill 1",
    "icon": {"kind": "builtin", "value": "play"},
    "actions": [action("compose", flow)],
}
(HERE / "legacy_setup_archive.json").write_text(
    json.dumps(skill, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
