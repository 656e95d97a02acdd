-- One line per column, foreign key and index of every table of a library, for comparing schemas.
.mode list
.separator " "
SELECT 'table', m.name, p.cid, p.name, p.type, CASE p."notnull" WHEN 1 THEN 'NOT_NULL' ELSE 'NULL_OK' END,
       'default=' || coalesce(p.dflt_value, '-'), 'pk=' || p.pk
  FROM sqlite_schema m, pragma_table_xinfo(m.name) p
 WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name, p.cid;
SELECT 'foreign_key', m.name, f."from", '->', f."table" || '(' || f."to" || ')', 'on_delete=' || f.on_delete,
       'on_update=' || f.on_update
  FROM sqlite_schema m, pragma_foreign_key_list(m.name) f
 WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name, f.id, f.seq;
SELECT 'index', m.name, CASE WHEN l.name LIKE 'sqlite_autoindex_%' THEN '(automatic)' ELSE l.name END,
       l.origin, CASE l."unique" WHEN 1 THEN 'unique' ELSE 'not_unique' END,
       (SELECT group_concat(x.name || CASE x."desc" WHEN 1 THEN ' DESC' ELSE '' END, ',')
          FROM (SELECT * FROM pragma_index_xinfo(l.name) WHERE key = 1 ORDER BY seqno) x)
  FROM sqlite_schema m, pragma_index_list(m.name) l
 WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name, l.origin, 6;
SELECT 'autoincrement', name FROM sqlite_schema
 WHERE type = 'table' AND sql LIKE '%AUTOINCREMENT%' ORDER BY name;
