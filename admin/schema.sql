-- The administration area's own tables: report-generator grants and the menu styles.

-- The report generator's folders and reports; a folder's grant row names it "-->" + its name
-- within a report name's 60 characters.
CREATE TABLE TMORVICREL_FOLDER (
  FOLDER_ID INTEGER NOT NULL,
  FOLDER_NAME VARCHAR(57),
  PRIMARY KEY (FOLDER_ID)
);

CREATE TABLE TMORVICREL_ITEM (
  ITEM_ID INTEGER NOT NULL,
  FOLDER_ID INTEGER NOT NULL,
  ITEM_NAME VARCHAR(60),
  PRIMARY KEY (ITEM_ID)
);

-- The folders (ITEM_ID 0) and reports each user may open, per company.
CREATE TABLE TMORVICREL_USUARIOS (
  COD_EMP INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  ITEM_ID INTEGER NOT NULL,
  FOLDER_ID INTEGER NOT NULL,
  ITEM_NAME VARCHAR(60),
  PRIMARY KEY (COD_EMP, COD_USER, FOLDER_ID, ITEM_ID)
);

-- The enhanced menu's styles (TUSUARIOS.ESTILO_MENU), seeded by the program.
CREATE TABLE TESTILO_MENU (
  COD_ESTILO INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_ESTILO)
);

-- The support staff's stored commands, run by the support browser (read-only, one SELECT).
CREATE TABLE AP_INSSQL (
  NOME_AMIG VARCHAR(100) NOT NULL,
  INS_SQL TEXT,
  PRIMARY KEY (NOME_AMIG)
);

-- Each statement the query console ran (or that the server refused), with who and where.
CREATE TABLE TLOG_RYQUERY (
  COD_LOG IDENTITY,
  COD_EMP INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  DT_HR_EXEC TIMESTAMP NOT NULL,
  COMANDO TEXT,
  ESTACAO VARCHAR(64),
  USUARIO_WIN VARCHAR(64),
  PRIMARY KEY (COD_LOG)
);

-- The company's web portal: routines published on it open there (the installation's setting).
CREATE TABLE TCONFIG_WEB (
  COD_EMP INTEGER NOT NULL,
  URL_TARVOWEB VARCHAR(250),
  PRIMARY KEY (COD_EMP)
);
