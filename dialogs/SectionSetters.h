#pragma once

// Section setters: one form, sub-dialog form or stored record into one section of a slicing
// configuration, in the stored units (micrometres, mm/min). Quick and detailed twins read the
// same object names on `Ui_quickSlice` and `Ui_slice`. None fails: a text that is not a
// number reads 0 (the dialogs' own checks reject it before a slice).
#include <array>

class BrimConfiguration;
class DAOTConfData;
class InfillFactory;
class QuickSliceMeshEntry;
class RaftConfiguration;
class SkirtConfiguration;
class SlicerConfiguration;
class SupportConfiguration;
class Ui_TravelConfiguration;
class Ui_dialogBrim;
class Ui_dialogRaft;
class Ui_dialogSkirt;
class Ui_gCodeSimpleEditor;
class Ui_quickSlice;
class Ui_slice;
struct TravelConf;

// Each does nothing when its record is null. The raft setter leaves the extrusion width, the
// two infill kinds and the two patterns to the assemblies.
void SetSkirtConfiguration(SkirtConfiguration* skirt, const Ui_dialogSkirt* form);
void SetBrimConfiguration(BrimConfiguration* brim, const Ui_dialogBrim* form);
void SetRaftConfiguration(RaftConfiguration* raft, const Ui_dialogRaft* form);

// Everything but `supportGrid`; the six infill patterns become null (the assemblies build
// them) and the bed bottom air gap 0 (no form has a field for it). Nothing when null.
void SetSupportConfigurationQuickSlice(SupportConfiguration* support, const Ui_quickSlice* form);
void SetSupportConfigurationDetailedSlice(SupportConfiguration* support, const Ui_slice* form);

// One phase from a travel dialog's form (quick side) or from a stored record as it is
// (detailed side).
void SetTravelConf(TravelConf& travelConf, const Ui_TravelConfiguration* form);
void SetTravelConfFromModel(TravelConf& travelConf, const DAOTConfData& model);

// The 19 `travelConfs` slots from the 18 travel phases of a configuration set; the "Top"
// settings fill both the "Top/Bottom" and the "Top" slots. The entry's travel dialogs must
// all exist.
void SetTravelConfigurationsQuickSlice(SlicerConfiguration& configuration,
                                       QuickSliceMeshEntry& entry);
// `records`: one layer range's stored travel records in the quick entry's dialog order
// ("Insets", "Infills", "Top", "Bottom", the four pillar phases, skirt, brim, the four raft
// phases, the four support top and bottom phases); none null.
void SetTravelConfigurationsDetailedSlice(SlicerConfiguration& configuration,
                                          const std::array<const DAOTConfData*, 18>& records);

// Cooling, speeds in mm/min (the form's mm/s times 60 under `CoolUnitmms`).
void SetCoolingConfigurationQuickSlice(SlicerConfiguration& configuration,
                                       const Ui_quickSlice* form);
void SetCoolingConfigurationDetailedSlice(SlicerConfiguration& configuration, const Ui_slice* form);

// The fourteen planner limits of the print-time estimate, as typed.
void SetTimeEstimationConfigurationQuickSlice(SlicerConfiguration& configuration,
                                              const Ui_quickSlice* form);
void SetTimeEstimationConfigurationDetailedSlice(SlicerConfiguration& configuration,
                                                 const Ui_slice* form);

// The G-code fields. The bed temperature and fan values are made anew, the earlier ones
// freed. A dialect index outside 0..3 leaves `dialect` and logs one line. The quick twin
// copies the job settings' layer texts only when `jobSettings` is given; the detailed twin
// takes the two editors' plain texts.
void SetGCodeConfigurationQuickSlice(SlicerConfiguration& configuration,
                                     const InfillFactory* jobSettings, const Ui_quickSlice* form);
void SetGCodeConfigurationDetailedSlice(SlicerConfiguration& configuration, const Ui_slice* form,
                                        const Ui_gCodeSimpleEditor* layerStartEditor,
                                        const Ui_gCodeSimpleEditor* layerEndEditor);
