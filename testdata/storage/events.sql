-- Rows of an execution log as both programs may find them, odd ones included: ids that are not
-- UUIDs, UUIDs in other text forms, unknown event names, equal times, payloads that need escaping.
INSERT INTO execution_events (id, skill_id, event_type, at, payload_json) VALUES
  (1, 'a1a1a1a1-0000-4000-8000-000000000001', 'skill_created', 1000, NULL),
  (2, 'a1a1a1a1-0000-4000-8000-000000000001', 'skill_run', 2000, '{"ok":true,"message":"줄' || char(10) || '바꿈 \"q\" \\ ' || char(1) || char(9) || char(127) || ' /"}'),
  (3, NULL, 'skill_deleted', 2000, NULL),
  (4, 'not-a-uuid', 'mystery', 1500, 'plain, "quoted" text' || char(13) || char(10) || 'second line'),
  (5, 'A1A1A1A1-0000-4000-8000-00000000000F', '', 3000, ''),
  (6, '{b2b2b2b2-0000-4000-8000-000000000002}', 'skill_exported', 2500, NULL),
  (7, 'urn:uuid:c3c3c3c3-0000-4000-8000-000000000003', 'skill_imported', 2500, '[]'),
  (8, 'c3c3c3c300004000800000000000000f', 'skill_edited', -5, NULL),
  (9, 'a1a1a1a1-0000-4000-8000-00000000000', 'Skill_Run', 9223372036854775807, NULL),
  (10, '', 'skill_run ', 0, '한국어 ☃ 😀');
