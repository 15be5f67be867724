-- Database schema "R1_1_0": every table, index and seed row of a new database file.
-- The build writes the seed files Core.db and TemplateDB.db from this file, and the tests
-- make their databases from it; it is the only copy of the schema.
--
-- Rules kept throughout:
-- * PK is "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT" in every table.
-- * No FOREIGN KEY, UNIQUE or CHECK: the stores write -1, NULL, duplicate and dangling
--   links on purpose. NOT NULL only where the upgrade statements declare it.
-- * Column order: the table views read several tables by column number, so those
--   positions are fixed. A column that an upgrade step adds stands at the end, in the
--   step's order and with the step's own type and default, exactly where an upgraded
--   file has it.
-- * Statements are separated by ";" at the end of a line; the driver runs one at a time.

-- Schema version -----------------------------------------------------------------------

CREATE TABLE DbVersion (Version TEXT, PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT);

-- Printers -----------------------------------------------------------------------------

-- Columns 23 to 28 come from the "BETA_05" step; the printer view reads 4 to 6, 20 to 28.
CREATE TABLE PrinterCore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Brand TEXT,
  Name TEXT,
  Description TEXT,
  volumeX REAL,
  volumeY REAL,
  volumeZ REAL,
  maxExtruderTemp REAL,
  heatedBed INTEGER,
  maxBedTemp REAL,
  heatedChamber INTEGER,
  maxChamberTemp REAL,
  minLayerHeight REAL,
  minLayerInc REAL,
  homeDirectionX INTEGER,
  homeDirectionY INTEGER,
  homeDirectionZ INTEGER,
  offsetX REAL,
  offsetY REAL,
  offsetZ REAL,
  gridX REAL,
  gridY REAL,
  bedShapeType INTEGER,
  enableMesh INTEGER DEFAULT(0),
  meshFile TEXT,
  meshMaterial TEXT,
  meshPositionX REAL,
  meshPositionY REAL,
  meshPositionZ REAL
);

CREATE TABLE PrinterConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  FK_printercore INTEGER
);

CREATE TABLE filamentcore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT
);

-- Columns 3 to 6 are read by no store: our own choice of what an extruder part records.
CREATE TABLE extrudercore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  nozzleSize REAL,         -- mm
  filamentDiameter REAL,   -- mm
  maxTemperature REAL,     -- degrees Celsius
  maxSpeed REAL,           -- mm/min
  FK_printercore INTEGER
);

-- Printer part tables: the views address them by number only; names and types of the
-- columns between the texts and the printer key are our own choice.
CREATE TABLE platercore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  sizeX REAL,              -- 3 to 5: plate size, mm (new rows 200.0)
  sizeY REAL,
  sizeZ REAL,
  offsetX REAL,            -- 6 to 8: plate offset, mm (new rows 0.0)
  offsetY REAL,
  offsetZ REAL,
  heated INTEGER,          -- 9: 1 when heated
  maxTemperature REAL,     -- 10: degrees Celsius
  shapeType INTEGER,       -- 11: 0 rectangle, 1 circle, 2 hexagon
  autoLeveling INTEGER,    -- 12: 1 when the printer levels the plate
  removable INTEGER,       -- 13: 1 when the plate can be taken off
  surface TEXT,            -- 14: surface material
  comment TEXT,            -- 15: free text
  FK_printercore INTEGER   -- 16
);

CREATE TABLE fancore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  fanType TEXT,            -- 3: kind of fan, free text
  FK_printercore INTEGER   -- 4
);

CREATE TABLE chambercore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  maxTemperature REAL,     -- 3: degrees Celsius
  FK_printercore INTEGER   -- 4
);

CREATE TABLE displaycore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  FK_printercore INTEGER   -- 3
);

CREATE TABLE soundcore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  FK_printercore INTEGER   -- 3
);

CREATE TABLE printerspeedaccelcore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  speed INTEGER,           -- 3: mm/s (new rows 40)
  acceleration INTEGER,    -- 4: mm/s^2 (new rows 1000)
  FK_printercore INTEGER   -- 5
);

CREATE TABLE retractioncore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  retractionDistance REAL,        -- 3: mm
  retractionSpeed INTEGER,        -- 4: mm/min
  retractionRestartDistance REAL, -- 5: mm
  liftZ REAL,                     -- 6: mm
  toolchangeDistance REAL,        -- 7: mm
  toolchangeRestartDistance REAL, -- 8: mm
  FK_printercore INTEGER          -- 9
);

CREATE TABLE filamentextruderconfcore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  material TEXT,           -- 3: free text
  flow REAL,               -- 4: percent (new rows 100.0)
  lineWidth REAL,          -- 5: mm (new rows 0.4)
  temperature REAL,        -- 6: degrees Celsius (new rows 210.0)
  writeSpeed REAL,         -- 7: mm/min (new rows 150.0)
  FK_filamentcore INTEGER, -- 8
  FK_extrudercore INTEGER, -- 9
  FK_retractioncore INTEGER, -- 10
  FK_printercore INTEGER   -- 11
);

CREATE TABLE platerconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  temperature REAL,        -- 1: degrees Celsius
  FK_printerconf INTEGER,  -- 2
  FK_platercore INTEGER    -- 3
);

CREATE TABLE fanconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  speed REAL,              -- 1: 0 (off) to 256 (full)
  FK_printerconf INTEGER,  -- 2
  FK_fancore INTEGER       -- 3
);

CREATE TABLE chamberconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  temperature REAL,        -- 1: degrees Celsius
  FK_printerconf INTEGER,  -- 2
  FK_chambercore INTEGER   -- 3
);

-- Polygon and infill sections ----------------------------------------------------------

-- useIndexModel is read by no store: our choice, 1 when the slicer works on the indexed model.
CREATE TABLE polygonConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  debug INTEGER,
  cleanDistance REAL,
  FK_printerconf INTEGER,
  performPolygonsUnion INTEGER,
  keepShellOnly INTEGER,
  useIndexModel INTEGER DEFAULT(0)
);

CREATE TABLE infilltype (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Type TEXT
);

CREATE TABLE infillbaseconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  overlap REAL,            -- percent
  offset REAL,             -- mm
  rotation REAL,           -- degrees
  extrusionWidth REAL,     -- mm
  FK_infilltype INTEGER,
  FK_printerconf INTEGER
);

CREATE TABLE lineinfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  distance REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE gridinfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_horizontal_infillbaseconf INTEGER,
  FK_vertical_infillbaseconf INTEGER,
  distance REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE triangleinfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_horizontal_infillbaseconf INTEGER,
  FK_vertical_infillbaseconf INTEGER,
  FK_closing_infillbaseconf INTEGER,
  distance REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE concentricinfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  distance REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE hexinfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  radius REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE stronghexinfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  radius REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE zigzaginfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  distance REAL,
  FK_infillbaseconf INTEGER
);

CREATE TABLE roundzigzaginfillconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  distance REAL,
  FK_infillbaseconf INTEGER
);

-- Column 8 (debug) is our choice for the integer column the skin view gives at 8.
CREATE TABLE skinconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  downCount INTEGER,
  upCount INTEGER,
  infillOverlap INTEGER,
  FK_infill_infillbaseconf INTEGER,
  FK_topBottom_infillbaseconf INTEGER,
  debug INTEGER,
  FK_printerconf INTEGER,
  vaseMode INTEGER,
  FK_top_infillbaseconf INTEGER,
  FK_bottom_infillbaseconf INTEGER
);

CREATE TABLE mapinfilltemplateconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_overrideinfillbaseconf INTEGER,
  FK_infillbaseconf INTEGER,
  FK_gcodeconf INTEGER
);

-- Insets, travel, skirt, brim, raft -----------------------------------------------------

-- advancedInset comes from the "BETA_13" step.
CREATE TABLE insetConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  count INTEGER,
  cleanupMinimumLength INTEGER, -- micrometres
  cleanupMinimumArea INTEGER,   -- square micrometres
  debug INTEGER,
  FK_printerconf INTEGER,
  miterLimit REAL,
  advancedInset INTEGER DEFAULT (0)
);

-- extrusionOverlap comes from the "BETA_11" step.
CREATE TABLE insetextrusionwidthconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  "order" INTEGER,
  extrusionWidth REAL,     -- mm
  FK_insetconf INTEGER,
  extrusionOverlap REAL DEFAULT(0.0)
);

-- Columns 3 to 8 are the six integer settings of the travel computation view; only debug
-- is read by a store, the other five names are our choice (new rows 1, 0, 1, 0, 0).
CREATE TABLE travelcomputationconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  debug INTEGER,
  enableOrdering INTEGER,
  debugOrdering INTEGER,
  enableCombing INTEGER,
  debugCombing INTEGER,
  debugWipes INTEGER,
  FK_printerconf INTEGER
);

CREATE TABLE travelconftype (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Type TEXT
);

-- Distances in micrometres; the helicoidal columns come from the "BETA_08" and "BETA_09" steps.
CREATE TABLE travelconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  useLocalMoveMatrix INTEGER,
  bucketSize INTEGER,
  useChebyshevDistance INTEGER,
  useFollowDirection INTEGER,
  followDirectionWeight INTEGER,
  minimizeRetraction INTEGER,
  enableCutExtrusionBeforeMove INTEGER,
  cutExtrusionBeforeMoveDistance INTEGER,
  FK_travelconftype INTEGER,
  FK_travelcomputation INTEGER,
  enableWipeBeforeRetraction INTEGER,
  wipeBeforeRetractionDistance INTEGER,
  enableWipeAfterRetraction INTEGER,
  wipeAfterRetractionDistance INTEGER,
  retractBetweenLayers INTEGER,
  forceRetractionBetweenSeqIslands INTEGER,
  forceRetractionAboveDistance INTEGER,
  maxNonRetractionMoveDistance INTEGER,
  nonStationaryRetraction INTEGER,
  nonStationaryDeRetraction INTEGER,
  enableWipeBeforeDeRetraction INTEGER,
  wipeBeforeDeRetractionDistance INTEGER,
  useGridMoveMatrix INTEGER,
  gridGranularity INTEGER,
  gridNeighbourLevels INTEGER,
  avoidCrossingPerimeters INTEGER,
  additionalOffset INTEGER,
  additionalOffsetDistance INTEGER,
  acpShortestOne INTEGER,
  acpFollowPerimetersDirection INTEGER,
  avoidCrossingPerimetersSecondStage INTEGER,
  hasHelicoidalLayerChange INTEGER DEFAULT(0),
  helicoidalDistance REAL DEFAULT(0),
  hasHelicoidalOffset INTEGER DEFAULT(0),
  helicoidalOffset REAL DEFAULT(0),
  hasHelicoidalOverrideSpeed INTEGER DEFAULT(0),
  helicoidalXYSpeed REAL DEFAULT(0),
  helicoidalMode INTEGER DEFAULT(0)
);

CREATE TABLE travelorderconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_travelcomputationconf INTEGER,
  name TEXT,
  inset TEXT,
  debug INTEGER,
  FK_parent INTEGER,
  type INTEGER
);

CREATE TABLE skirtconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  distance REAL,           -- mm
  extrusionWidth REAL,     -- mm
  perimeters INTEGER,
  slices INTEGER,
  additionalSlices INTEGER,
  simplification INTEGER,
  simplificationDistance REAL, -- mm
  minimumLength REAL,      -- mm
  debug INTEGER,
  FK_printerconf INTEGER
);

CREATE TABLE brimconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  distance REAL,           -- mm
  extrusionWidth REAL,     -- mm
  perimeters INTEGER,
  slices INTEGER,
  additionalSlices INTEGER,
  debug INTEGER,
  FK_printerconf INTEGER
);

-- In the order of the raft store's insert: seven value columns (3 to 9), the two infill
-- links (10, 11), debug (12), the printer configuration (13), then the layer settings.
CREATE TABLE raftconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  distance REAL,           -- mm
  perimeters INTEGER,
  slices INTEGER,
  additionalSlices INTEGER,
  minimumLength REAL,
  minimumArea REAL,
  separation REAL,         -- mm
  FK_thick_infillbaseconf INTEGER,
  FK_thin_infillbaseconf INTEGER,
  debug INTEGER,
  FK_printerconf INTEGER,
  thinSlices INTEGER,
  thickSlices INTEGER,
  thickSliceHeight REAL,   -- mm
  thinSliceHeight REAL     -- mm
);

-- G-code, extruders, cooling, supports ---------------------------------------------------

-- Column 3 (debug) is our choice for the integer column the G-code view gives at 3.
-- avoidBurningPrintSurface and hasIndividualObjects come from the "BETA_03" and "BETA_07" steps.
CREATE TABLE gcodeconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  debug INTEGER,
  filename TEXT,
  FK_printerconf INTEGER,
  doNotExtrude INTEGER,
  platerTemperature REAL,
  layerStart TEXT,
  layerEnd TEXT,
  fanSpeed REAL,
  sliceFromBed INTEGER,
  dialect INTEGER,
  resetExtruderLayer INTEGER,
  resetExtruderToolChange INTEGER,
  verbose INTEGER,
  XYPrecision INTEGER,
  ZPrecision INTEGER,
  EPrecision INTEGER,
  FK_timeeval INTEGER,
  avoidBurningPrintSurface INTEGER DEFAULT(0),
  hasIndividualObjects INTEGER DEFAULT(0)
);

-- Jerk, fan and acceleration columns come from the "BETA_06" step.
CREATE TABLE gcodeextruderconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  nozzleSize REAL,
  "order" INTEGER,
  lineWidth REAL,
  layerThickness REAL,
  filamentDiameter REAL,
  flow REAL,
  useFirmwareRetraction INTEGER,
  moveSpeed REAL,
  writeSpeed REAL,
  zMoveSpeed REAL,
  temperature REAL,
  standbyTemperature REAL,
  blockUntilStandbyTemperature INTEGER,
  useStandbyTemperatureOnTC INTEGER,
  overspeed REAL,
  overspeedDistance REAL,
  enableOverspeed INTEGER,
  offsetX REAL,
  offsetY REAL,
  offsetZ REAL,
  toolChange TEXT,
  postToolChange TEXT,
  tool TEXT,
  filamentCost REAL,
  filamentDensity REAL,
  avoidCrossingPerimetersMoveSpeed REAL,
  firmwareRetraction TEXT,
  firmwareDeRetraction TEXT,
  FK_gcodeconf INTEGER,
  hasXJerk INTEGER DEFAULT(0),
  hasYJerk INTEGER DEFAULT(0),
  hasZJerk INTEGER DEFAULT(0),
  hasEJerk INTEGER DEFAULT(0),
  hasJunctionDeviation INTEGER DEFAULT(0),
  hasFan INTEGER DEFAULT(0),
  XJerk REAL,
  YJerk REAL,
  ZJerk REAL,
  EJerk REAL,
  JunctionDeviation REAL,
  fanSpeed REAL,
  hasPrintAcceleration INTEGER DEFAULT(0),
  hasRetractAcceleration INTEGER DEFAULT(0),
  hasTravelAcceleration INTEGER DEFAULT(0),
  printAcceleration REAL,
  retractAcceleration REAL,
  travelAcceleration REAL
);

-- The restart speed columns come from the "BETA_02" step.
CREATE TABLE gcodeextruderretractionconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  enabled INTEGER,
  minimumTravelDistance REAL,
  minimumExtrusionDistance REAL,
  liftZ REAL,
  retractionSpeed INTEGER,  -- mm/min
  retractionDistance REAL,
  retractionRestartDistance REAL,
  toolchangeDistance REAL,
  toolchangeRestartDistance REAL,
  FK_gcodeextruderconf INTEGER,
  enableRetractionRestartSpeed INTEGER NOT NULL DEFAULT(0),
  retractionRestartSpeed INTEGER NOT NULL DEFAULT(0)
);

CREATE TABLE gcodegpx (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  machineType INTEGER,
  customMachineType TEXT,
  xaxisoffset REAL,
  yaxisoffset REAL,
  zaxisoffset REAL,
  quiet INTEGER,
  verbose INTEGER,
  logToFile INTEGER,
  reprapGCode INTEGER,
  makerbotGCode INTEGER,
  rewriteExtrusionValue INTEGER,
  truncateFilename INTEGER,
  overrideBuildPercentage INTEGER,
  gpxPath TEXT,
  gpxFilename TEXT,
  customMachineDef TEXT,
  eepromSettings TEXT,
  outputPath TEXT,
  outputFilename TEXT,
  customCmdLine TEXT,
  FK_gcodeconf INTEGER
);

CREATE TABLE gcodepostprocess (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Enabled TEXT,
  Name TEXT,
  Description TEXT,
  CmdLine TEXT,
  FK_gcodeconf INTEGER
);

-- Motion planner settings of the print-time estimate, in the units of the form labels.
CREATE TABLE gcodetimeeval (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  MinimumPlannerSpeed REAL,
  MinimumFeedRate REAL,
  Acceleration REAL,
  MaxXYJerk REAL,
  MaxZJerk REAL,
  MaxEJerk REAL,
  MaxFeedRateX REAL,
  MaxFeedRateY REAL,
  MaxFeedRateZ REAL,
  MaxFeedRateE REAL,
  MaxAccelerationX REAL,
  MaxAccelerationY REAL,
  MaxAccelerationZ REAL,
  MaxAccelerationE REAL
);

CREATE TABLE coolingconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  speedOverrides INTEGER,
  minimumXYMoveSpeed INTEGER,  -- mm/min
  minimumPrintSpeed INTEGER,   -- mm/min
  thresholdSpeedLayerTime REAL, -- seconds
  fanOverrides INTEGER,
  maximumSpeed INTEGER,        -- 0 (off) to 256 (full)
  thresholdFanLayerTime REAL,  -- seconds
  debug INTEGER,
  fwdSliceSpeedSmoothing INTEGER,
  fwdMaxSpeedRatio REAL,
  bwdSliceSpeedSmoothing INTEGER,
  bwdMaxSpeedRatio REAL,
  FK_printerconf INTEGER
);

CREATE TABLE supportconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  GenerateSupports INTEGER,
  OverhangAngle REAL,      -- degrees
  GenerateBedSupports INTEGER,
  GenerateObjectSupports INTEGER,
  FilterAccordingToUserSelection INTEGER,
  GenerateBasedOnUserSelection INTEGER,
  Debug INTEGER,
  OffsetInOut INTEGER,     -- mm
  minLayerHeightThreshold INTEGER, -- micrometres
  maxLayerHeightThreshold INTEGER, -- micrometres
  FK_printerconf INTEGER
);

CREATE TABLE BedTopSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  AirGap REAL,
  Thickness REAL,
  OffsetDistance REAL,
  EnlargeSmallSurfaceTo REAL,
  fk_infillbaseconf INTEGER,
  fk_supportconf INTEGER
);

CREATE TABLE BedBottomSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Thickness REAL,
  OffsetDistance REAL,
  EnlargeSmallSurfaceTo REAL,
  fk_infillbaseconf INTEGER,
  fk_supportconf INTEGER
);

CREATE TABLE BedPillarSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Clearance REAL,
  OffsetDistance REAL,
  EnlargeSmallSurfaceTo REAL,
  fk_infillbaseconf INTEGER,
  fk_supportconf INTEGER
);

CREATE TABLE BedConicBottomSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Enabled INTEGER,
  Height REAL,
  ConeAngle REAL,
  fk_supportconf INTEGER
);

CREATE TABLE ObjTopSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  AirGap REAL,
  Thickness REAL,
  OffsetDistance REAL,
  EnlargeSmallSurfaceTo REAL,
  fk_infillbaseconf INTEGER,
  fk_supportconf INTEGER
);

CREATE TABLE ObjBottomSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  AirGap REAL,
  Thickness REAL,
  OffsetDistance REAL,
  EnlargeSmallSurfaceTo REAL,
  fk_infillbaseconf INTEGER,
  fk_supportconf INTEGER
);

CREATE TABLE ObjPillarSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Clearance REAL,
  OffsetDistance REAL,
  EnlargeSmallSurfaceTo REAL,
  fk_infillbaseconf INTEGER,
  fk_supportconf INTEGER
);

CREATE TABLE ObjConicBottomSupportConf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Enabled INTEGER,
  Height REAL,
  ConeAngle REAL,
  fk_supportconf INTEGER
);

-- Slicer configurations and profiles -----------------------------------------------------

-- The slicer configuration view reads 3 to 14 by number; cooling and support follow.
CREATE TABLE slicerconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  sliceFrom REAL,          -- mm
  sliceTo REAL,            -- mm
  sliceInc REAL,           -- mm
  FK_polygonconf INTEGER,
  FK_insetconf INTEGER,
  FK_skinconf INTEGER,
  FK_skirtconf INTEGER,
  FK_brimconf INTEGER,
  FK_raftconf INTEGER,
  FK_travelcomputationconf INTEGER,
  FK_gcodeconf INTEGER,
  FK_printerconf INTEGER,
  FK_coolingconf INTEGER,
  FK_supportconf INTEGER
);

-- The quick profile view: 1, 2 the texts, 3 to 13 settings, 14 the printer configuration,
-- 15 to 18 further settings, 19 the creation date, 20 the checksum.
CREATE TABLE quickslicerprofile (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  name TEXT,
  description TEXT,
  nozzleDiameter REAL,     -- mm
  allPrintSpeed REAL,      -- mm/min
  infillPercentage REAL,
  infillType INTEGER,
  gcodePrefix TEXT,
  gcodeSuffix TEXT,
  layerStartGCode TEXT,
  layerEndGCode TEXT,
  homeOffsetX REAL,        -- mm
  homeOffsetY REAL,
  homeOffsetZ REAL,
  FK_printerconf INTEGER,
  lastInsetPrintSpeed REAL, -- mm/min
  enableAllPrintSpeed INTEGER,
  topInfillPercentage REAL,
  bottomInfillPercentage REAL,
  CreationDate TEXT,       -- UTC, "dd.MM.yyyy hh:mm:ss.zzz"
  sha1 TEXT
);

CREATE TABLE mapQuickSlicerToSlicer (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  fk_slicerconf INTEGER,
  fk_quickslicerprofile INTEGER
);

-- Speeds in mm/min.
CREATE TABLE quickslicerfirstlayer (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  layerIncrement REAL,     -- mm
  extruderFlow REAL,
  bedTemperature REAL,
  extruderTemperature REAL,
  fanSpeed REAL,
  allPrintSpeed REAL,
  enableAllPrintSpeed INTEGER,
  insetPrintSpeed REAL,
  infillPrintSpeed REAL,
  topPrintSpeed REAL,
  bottomPrintSpeed REAL,
  lastInsetPrintSpeed REAL,
  PK_quickslicerprofile INTEGER
);

-- The home offsets come from the "BETA_10" step.
CREATE TABLE detailedslicerprofile (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  FK_printerconf INTEGER,
  CreationDate TEXT,       -- UTC, "dd.MM.yyyy hh:mm:ss.zzz"
  sha1 TEXT,
  gcodePrefix TEXT,
  gcodeSuffix TEXT,
  homeOffsetX REAL DEFAULT(0.0),
  homeOffsetY REAL DEFAULT(0.0),
  homeOffsetZ REAL DEFAULT(0.0)
);

CREATE TABLE mapdetailedslicertoslicer (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_detailedslicerprofile INTEGER,
  FK_slicer INTEGER
);

CREATE TABLE printermodeconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  mode INTEGER,
  clearanceHeight REAL,    -- mm
  clearance REAL,          -- mm
  FK_printerconf INTEGER
);

CREATE TABLE quickslicerprintermodeconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_printermodeconf INTEGER,
  FK_quickslicerprofile INTEGER
);

CREATE TABLE detailedslicerprintermodeconf (PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, FK_printermodeconf INTEGER NOT NULL, FK_detailedslicerprofile INTEGER NOT NULL);

CREATE TABLE mapdefaultextruder (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_detailedprofile INTEGER,
  FK_gcodeconf INTEGER
);

CREATE TABLE adaptativesliceprofile (PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, FK_printer INTEGER NOT NULL, FK_printerconf INTEGER NOT NULL, Name TEXT NOT NULL, Description TEXT, Date TEXT NOT NULL, SHA1 TEXT, PK_firstlayer_quickprofile INTEGER NOT NULL DEFAULT(-1) );

CREATE TABLE adaptativesliceprofilerange(PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, FK_adaptativeslicerprofile INTEGER NOT NULL, Type INTEGER NOT NULL, _From REAL NOT NULL, _To REAL NOT NULL, LayerHeight REAL NOT NULL, FK_printer INTEGER NOT NULL, FK_printerconf INTEGER NOT NULL, FK_quicksliceprofile INTEGER NOT NULL);

CREATE TABLE defaultprofile (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  name TEXT,
  tablename TEXT,
  FK_tablename INTEGER
);

-- Projects ------------------------------------------------------------------------------

-- The project view reads 3 to 5 as printer, printer configuration and slicer configuration.
CREATE TABLE slicerproject (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  FK_printercore INTEGER,
  FK_printerconf INTEGER,
  FK_slicerconf INTEGER,
  CreationDate TEXT,       -- UTC, "dd.MM.yyyy hh:mm:ss.zzz"
  FK_parentproject INTEGER
);

CREATE TABLE mapslicerprojectquickslicerprofile (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_slicerproject INTEGER,
  FK_quickslicerprofile INTEGER
);

CREATE TABLE mapslicerprojectdetailedslicerprofile (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_slicerproject INTEGER,
  FK_detailedslicerprofile INTEGER
);

-- The mesh view reads 1 and 2 as names and 4 as the project key.
CREATE TABLE meshconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  filename TEXT,
  pathname TEXT,
  sha1 TEXT,
  FK_slicerproject INTEGER,
  filesize INTEGER         -- bytes
);

CREATE TABLE mapslicerprojectmeshconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_slicerproject INTEGER,
  FK_meshconf INTEGER
);

-- Positions in scene units of 0.1 mm.
CREATE TABLE meshinstance (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_meshconf INTEGER,
  TranslationX REAL,
  TranslationY REAL,
  TranslationZ REAL,
  ScaleX REAL,
  ScaleY REAL,
  ScaleZ REAL,
  RotationW REAL,
  RotationX REAL,
  RotationY REAL,
  RotationZ REAL,
  MaterialName TEXT
);

CREATE TABLE projectcamera (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_slicerproject INTEGER,
  Name TEXT,
  positionX REAL,
  positionY REAL,
  positionZ REAL,
  lookAtX REAL,
  lookAtY REAL,
  lookAtZ REAL,
  rotateW REAL,
  rotateX REAL,
  rotateY REAL,
  rotateZ REAL
);

CREATE TABLE projectconfmapslicerconftomeshinstances (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_slicerproject INTEGER
);

CREATE TABLE projectmapslicerconftomeshinstances (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_conf INTEGER,
  FK_meshinstance INTEGER,
  FK_detailedslicerconf INTEGER,
  FK_quickslicerconf INTEGER
);

CREATE TABLE mapslicerprojectgroup (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_slicerproject INTEGER,
  name TEXT,
  fk_parent INTEGER
);

CREATE TABLE mapgroupmeshinstance (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_group INTEGER,
  FK_meshinstance INTEGER
);

-- Lengths in micrometres, areas in square micrometres.
CREATE TABLE gridsupportconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Description TEXT,
  isDefault INTEGER,
  gridXInc INTEGER,
  gridYInc INTEGER,
  supportAngle REAL,       -- degrees
  bedMinimumZHeight INTEGER,
  modelMinimumZHeight INTEGER,
  mergeMaximumZHeight INTEGER,
  minSupportSurfaceArea INTEGER,
  showPillarSupportsSurfaces INTEGER,
  showReverseSupportsSurfaces INTEGER
);

CREATE TABLE gridsupportpillars (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_gridsupportconf INTEGER,
  XIndex INTEGER,
  YIndex INTEGER,
  startZ INTEGER,
  endZ INTEGER,
  enabled INTEGER,
  pillarIndex INTEGER
);

CREATE TABLE mapmeshinstancetogridsupportconf (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_meshinstance INTEGER,
  FK_gridsupportconf INTEGER
);

CREATE TABLE meshsupportconfiguration (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  GridXInc REAL,
  GridYInc REAL,
  OverhangAngle REAL,
  BedMinimumZHeight REAL,
  ModelMinimumZHeight REAL,
  MergeMaximumZHeight REAL,
  ShowFacesSupports INTEGER,
  FK_meshinstance INTEGER
);

CREATE TABLE meshsupportpillar (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  x INTEGER,
  y INTEGER,
  start INTEGER,
  "end" INTEGER,
  enabled INTEGER,
  FK_meshsupportconfiguration INTEGER
);

CREATE TABLE wipetower (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_project INTEGER,
  width REAL,              -- mm
  length REAL,             -- mm
  type INTEGER,            -- 0 rectangular, 1 cylindrical
  tool TEXT,
  printingPhase TEXT,
  defaultLayerHeight REAL, -- mm
  insetsCount INTEGER,
  reuseCurrentToolForForcedWipeTowers INTEGER,
  mesh TEXT                -- the mesh part of the tower's key; NULL for none
);

CREATE TABLE mapwipetowerextruder (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_wipetower INTEGER,
  FK_gcodeconf INTEGER
);

CREATE TABLE mapwipetowerinfill (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_wipetower INTEGER,
  FK_infill INTEGER
);

CREATE TABLE wipetowermeshinstance (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_wipetower INTEGER,
  TranslationX REAL,
  TranslationY REAL,
  TranslationZ REAL,
  ScaleX REAL,
  ScaleY REAL,
  ScaleZ REAL,
  RotationW REAL,
  RotationX REAL,
  RotationY REAL,
  RotationZ REAL,
  MaterialName TEXT
);

CREATE TABLE viewerpresets(PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Zoom_inc REAL NOT NULL, Translate_inc REAL NOT NULL, Rotate_inc REAL NOT NULL, Scale_inc REAL NOT NULL, moveJob_Scale_Inc REAL NOT NULL, moveJob_Translate_Inc REAL NOT NULL, moveJob_Rotate_Inc REAL NOT NULL, moveJob_GRotate_Inc REAL NOT NULL, moveJob_GTranslate_Inc REAL NOT NULL, moveJob_GScale_Inc REAL NOT NULL, Name TEXT NOT NULL, Description TEXT, Strafing_inc REAL NOT NULL);

-- Statistics ----------------------------------------------------------------------------

CREATE TABLE statentry (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  logs TEXT,
  coretable TEXT,
  projecttable TEXT
);

CREATE TABLE statcore (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  metric TEXT,
  unit TEXT,
  value TEXT,
  FK_STATENTRY INTEGER
);

CREATE TABLE statproject (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  metric TEXT,
  unit TEXT,
  value TEXT,
  FK_STATENTRY INTEGER
);

CREATE TABLE statsliceentry (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  slice TEXT,
  fk_statentry INTEGER
);

CREATE TABLE statstotalsliceentries (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  metric TEXT,
  unit TEXT,
  value TEXT,
  FK_STATSLICEENTRY INTEGER
);

CREATE TABLE statsextruderssliceentries (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  name TEXT,
  FK_STATSLICEENTRY INTEGER
);

CREATE TABLE statsextrudersdetailedentries (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  metric TEXT,
  unit TEXT,
  value TEXT,
  FK_statsextrudersliceentries INTEGER
);

-- Moments as ISO 8601 text in UTC.
CREATE TABLE mapquickslicertostats (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_quickslicerprofile INTEGER,
  FK_statentry INTEGER,
  datetime TEXT
);

CREATE TABLE mapdetailslicertostats (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  FK_detailslicerprofile INTEGER,
  FK_statentry INTEGER,
  datetime TEXT
);

CREATE TABLE mapprojecttomapquickstats (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  datetime TEXT,
  FK_mapquickslicertostats INTEGER,
  FK_slicerproject INTEGER
);

CREATE TABLE mapprojecttomapdetailedstats (
  PK INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  datetime TEXT,
  FK_mapdetailedslicertostats INTEGER,
  FK_slicerproject INTEGER
);

-- Indexes of the statistics rows by their owner: an entry's rows are read owner by owner.
-- An upgraded or older file gets them when it is opened as the working file.
CREATE INDEX IF NOT EXISTS statsidx_core ON statcore (FK_STATENTRY);
CREATE INDEX IF NOT EXISTS statsidx_project ON statproject (FK_STATENTRY);
CREATE INDEX IF NOT EXISTS statsidx_slices ON statsliceentry (fk_statentry);
CREATE INDEX IF NOT EXISTS statsidx_totals ON statstotalsliceentries (FK_STATSLICEENTRY);
CREATE INDEX IF NOT EXISTS statsidx_extruders ON statsextruderssliceentries (FK_STATSLICEENTRY);
CREATE INDEX IF NOT EXISTS statsidx_details ON statsextrudersdetailedentries (FK_statsextrudersliceentries);

-- Indexes on the foreign-key columns, as the "BETA_12" step creates them -----------------

CREATE INDEX fk_gcodeconf_gcodeextruderconf ON gcodeextruderconf (FK_gcodeconf);
CREATE INDEX fk_gcodeextruderretractionconf ON gcodeextruderretractionconf (FK_gcodeextruderconf);
CREATE INDEX fk_printerconf_coolingconf ON coolingconf (FK_printerconf);
CREATE INDEX fk_extruder_gcodeextruderretraction ON gcodeextruderretractionconf (FK_gcodeextruderconf);
CREATE INDEX fk_infill_concentric ON concentricinfillconf (FK_infillbaseconf);
CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf);
CREATE INDEX fk_printerconf_infillbase ON infillbaseconf (FK_printerconf);
CREATE INDEX fk_infill_line ON lineinfillconf (FK_infillbaseconf);
CREATE INDEX fk_infill_grid ON gridinfillconf (FK_infillbaseconf);
CREATE INDEX fk_infill_roundzigzag ON roundzigzaginfillconf (FK_infillbaseconf);
CREATE INDEX fk_infill_stronghex ON stronghexinfillconf (FK_infillbaseconf);
CREATE INDEX fk_infill_zigzag ON zigzaginfillconf (FK_infillbaseconf);
CREATE INDEX fk_infill_triangle ON triangleinfillconf (FK_infillbaseconf);
CREATE INDEX fk_printerconf_travelcompconf ON travelcomputationconf (FK_printerconf);
CREATE INDEX fk_travelcompcf_travelconf ON travelconf (FK_travelcomputation);
CREATE INDEX fk_travelcompconf_travelorder ON travelorderconf (FK_travelcomputationconf);
CREATE INDEX fk_gcode_gcodegpx ON gcodegpx (FK_gcodeconf);
CREATE INDEX fk_gcode_gcodepostprocess ON gcodepostprocess (FK_gcodeconf);
CREATE INDEX fk_printerconf_gcodeconf ON gcodeconf (FK_printerconf);
CREATE INDEX fk_printerconf_brim ON brimconf (FK_printerconf);
CREATE INDEX fk_printerconf_inset ON insetconf (FK_printerconf);
CREATE INDEX fk_inset_extrusionwidth ON insetextrusionwidthconf (FK_insetconf);
CREATE INDEX fk_printerconf_polygon ON polygonConf (FK_printerconf);
CREATE INDEX fk_printerconf_printermode ON printermodeconf (FK_printerconf);
CREATE INDEX fk_printerconf_raft ON raftconf (FK_printerconf);
CREATE INDEX fk_printerconf_skin ON skinconf (FK_printerconf);
CREATE INDEX fk_printerconf_skirt ON skirtconf (FK_printerconf);
CREATE INDEX fk_printerconf_slicer ON slicerconf (FK_printerconf);
CREATE INDEX fk_printerconf_support ON supportconf (FK_printerconf);
CREATE INDEX fk_support_bedbottom ON bedbottomsupportconf (fk_supportconf);
CREATE INDEX fk_support_bedconicbottom ON bedconicbottomsupportconf (fk_supportconf);
CREATE INDEX fk_support_bedpillar ON bedpillarsupportconf (fk_supportconf);
CREATE INDEX fk_support_bedtop ON bedtopsupportconf (fk_supportconf);
CREATE INDEX fk_support_objbottom ON objbottomsupportconf (fk_supportconf);
CREATE INDEX fk_support_objconicbottom ON objconicbottomsupportconf (fk_supportconf);
CREATE INDEX fk_support_objpillar ON objpillarsupportconf (fk_supportconf);
CREATE INDEX fk_support_objtop ON objtopsupportconf (fk_supportconf);

-- Indexes of the rows looked up by their owner: project saves append plates, pillars and
-- towers, and profiles their links. An older or upgraded file gets them when it is opened.
CREATE INDEX IF NOT EXISTS lookupidx_gridsupportconf_pillars ON gridsupportpillars (FK_gridsupportconf);
CREATE INDEX IF NOT EXISTS lookupidx_meshinstance_gridsupportconf ON mapmeshinstancetogridsupportconf (FK_meshinstance);
CREATE INDEX IF NOT EXISTS lookupidx_meshconf_meshinstance ON meshinstance (FK_meshconf);
CREATE INDEX IF NOT EXISTS lookupidx_project_meshconf ON mapslicerprojectmeshconf (FK_slicerproject);
CREATE INDEX IF NOT EXISTS lookupidx_project_camera ON projectcamera (FK_slicerproject);
CREATE INDEX IF NOT EXISTS lookupidx_project_group ON mapslicerprojectgroup (FK_slicerproject);
CREATE INDEX IF NOT EXISTS lookupidx_group_meshinstance ON mapgroupmeshinstance (FK_group);
CREATE INDEX IF NOT EXISTS lookupidx_project_meshconfigurations ON projectconfmapslicerconftomeshinstances (FK_slicerproject);
CREATE INDEX IF NOT EXISTS lookupidx_meshconfigurations_entry ON projectmapslicerconftomeshinstances (FK_conf);
CREATE INDEX IF NOT EXISTS lookupidx_project_wipetower ON wipetower (FK_project);
CREATE INDEX IF NOT EXISTS lookupidx_wipetower_extruder ON mapwipetowerextruder (FK_wipetower);
CREATE INDEX IF NOT EXISTS lookupidx_wipetower_infill ON mapwipetowerinfill (FK_wipetower);
CREATE INDEX IF NOT EXISTS lookupidx_wipetower_meshinstance ON wipetowermeshinstance (FK_wipetower);
CREATE INDEX IF NOT EXISTS lookupidx_quickslicer_firstlayer ON quickslicerfirstlayer (PK_quickslicerprofile);
CREATE INDEX IF NOT EXISTS lookupidx_quickslicer_slicer ON mapQuickSlicerToSlicer (fk_quickslicerprofile);
CREATE INDEX IF NOT EXISTS lookupidx_quickslicer_printermode ON quickslicerprintermodeconf (FK_quickslicerprofile);
CREATE INDEX IF NOT EXISTS lookupidx_detailedslicer_printermode ON detailedslicerprintermodeconf (FK_detailedslicerprofile);
CREATE INDEX IF NOT EXISTS lookupidx_detailedslicer_slicer ON mapdetailedslicertoslicer (FK_detailedslicerprofile);
CREATE INDEX IF NOT EXISTS lookupidx_detailedslicer_defaultextruder ON mapdefaultextruder (FK_detailedprofile);
CREATE INDEX IF NOT EXISTS lookupidx_adaptative_range ON adaptativesliceprofilerange (FK_adaptativeslicerprofile);

-- Seed rows -----------------------------------------------------------------------------

INSERT INTO DbVersion (PK, Version) VALUES (1, 'R1_1_0');

-- Infill kinds 1 to 8, named as the infill type lists show them.
INSERT INTO infilltype (PK, Type) VALUES (1, 'Linear');
INSERT INTO infilltype (PK, Type) VALUES (2, 'Grid');
INSERT INTO infilltype (PK, Type) VALUES (3, 'Triangle');
INSERT INTO infilltype (PK, Type) VALUES (4, 'Concentric');
INSERT INTO infilltype (PK, Type) VALUES (5, 'Hex');
INSERT INTO infilltype (PK, Type) VALUES (6, 'ZigZag');
INSERT INTO infilltype (PK, Type) VALUES (7, 'StrongHex');
INSERT INTO infilltype (PK, Type) VALUES (8, 'RoundZigZag');

INSERT INTO travelconftype (PK, Type) VALUES (1, 'Perimeter');
INSERT INTO travelconftype (PK, Type) VALUES (2, 'Infill');
INSERT INTO travelconftype (PK, Type) VALUES (3, 'Top/Bottom');
