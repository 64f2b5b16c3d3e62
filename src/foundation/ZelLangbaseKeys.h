#pragma once
// The program's text keys with their default English texts, in registration order.
//
// One list serves two purposes: it gives the enumeration `TzvTextKey` (so code names a key
// and the compiler checks it) and the table that registers every key at start-up. Expand
// it with a macro X(key, defaultText); see ZelLangbase.h.
//
// Apostrophes and line breaks are fine in a default text; the language files keep texts on
// one line, so a default text never holds a line break.

#define ZEL_TEXT_KEYS(X) \
  X(VECTOR_SEPARATOR_STR, ",") \
  X(STANDARD_2D_FORMAT, "<X>, <Y>") \
  X(STANDARD_3D_FORMAT, "<X>, <Y>, <Z>") \
  X(TRUE_BOOLEAN, "True") \
  X(FALSE_BOOLEAN, "False") \
  X(FALSE_LANG_STR, "False") \
  X(STANDARD_2D_LANG_FORMAT, "<X>, <Y>") \
  X(DEFAULT_STR, "English (Default)") \
  X(TRUE_STR, "True") \
  X(FALSE_STR, "False") \
  X(FILE_OPEN_STR, "File Open") \
  X(WRITE_LINE_STR, "Write Line") \
  X(WRITE_STR, "Write") \
  X(EOL_STR, "EOL") \
  X(CANNOT_OPEN_UNITS_FILE_STR, "Cannot open units file") \
  X(STARTUP_OPTIONS_STR, "Startup Options") \
  X(POINT_STR, "Point") \
  X(RADIUS_STR, "Radius") \
  X(OBJECT_STR, "Object") \
  X(NODE_STR, "Node") \
  X(NUMBER_OF_NODES_STR, "Number of Nodes") \
  X(PART_STR, "Part") \
  X(DISTANCE1_STR, "Distance") \
  X(NUMBER_OF_LINKS_STR, "Number of Links") \
  X(ORIGIN_STR, "Origin") \
  X(MID_STR, "Mid") \
  X(END_STR, "End") \
  X(FACTOR_STR, "Factor") \
  X(DISTANCE_STR, "Distance") \
  X(MID90_STR, "Mid 90") \
  X(END90_STR, "End 90") \
  X(FACTOR90_STR, "Factor 90") \
  X(DISTANCE90_STR, "Distance 90") \
  X(NO_DEFAULT_PROGRAM_ASSIGNED_TO_STR, "No default program is assigned to <%s1>.") \
  X(SELECT_WINDOW_STR, "Select Window") \
  X(SELECT_FIRST_POINT_STR, "Select First Point") \
  X(SELECT_SECOND_POINT_STR, "Select Second Point") \
  X(PAN_VIEW_STR, "Pan View") \
  X(SELECT_PAN_FROM_POINT_STR, "Select Pan From Point") \
  X(SELECT_PAN_TO_POINT_STR, "Select Pan To Point") \
  X(SELECT_OBJECT_STR, "Select Object") \
  X(SELECT_OBJECTS_STR, "Select Objects") \
  X(CHANGED_OBJECT_STR, "Changed object <%s1> name to <%s2>.") \
  X(SELECT_ENTITY_STR, "Select Entity") \
  X(SELECT_POINT_MEASURE_FROM_STR, "Select Point to Measure From") \
  X(SELECT_POINT_MEASURE_TO_STR, "Select Point to Measure To") \
  X(MEASUREMENT_STR, "Measurement") \
  X(LENGTH_STR, "Length") \
  X(DELTA_STR, "Delta") \
  X(SPIN_DESIGN_STR, "Spin Design") \
  X(ERROR_STR, "Error") \
  X(SELECT_POINT_STR, "Select Point") \
  X(ABSOLUTE_STR, "Absolute") \
  X(RELATIVE_STR, "Relative") \
  X(SELECT_NODE_STR, "Select Node") \
  X(NONE_STR, "None") \
  X(SELECT_FACE_COORDS_STR, "Select Face Coordinates") \
  X(MOVE_PARTS_STR, "Move Parts") \
  X(SELECT_TO_POINT_STR, "Select To Point") \
  X(DESIGN_STR, "Design") \
  X(EXIT_THE_DESIGN_STR, "Exit the %s1?") \
  X(SAVE_FILE_STR, "Save File") \
  X(FILE_ALREADY_EXISTS_STR, "File <%s1> already exists. Overwrite file?") \
  X(CN_DELETE_SELECTED_DIMENSIONS_STR, "Delete the selected dimensions?") \
  X(FILES_STR, "Files") \
  X(OPEN_STR, "Open") \
  X(ZOOM_TO_DESIGN_EXTENTS_STR, "Zoom to design extents.") \
  X(ZOOM_TO_SELECTED_WINDOW_STR, "Zoom to selected window.") \
  X(PAN_WINDOW_STR, "Pan the window.") \
  X(ZOOM_IN_TO_WINDOW_STR, "Zoom in to the window.") \
  X(ZOOM_OUT_TO_WINDOW_STR, "Zoom out to the window.") \
  X(ZOOM_IN_TO_SELECTED_PARTS_STR, "Zoom in to the selected parts.") \
  X(CHANGE_TO_ISOMETRIC_VIEW_STR, "Change to isometric view.") \
  X(CHANGE_TO_XY_VIEW_STR, "Change to XY view.") \
  X(CHANGE_TO_XZ_VIEW_STR, "Change to XZ view.") \
  X(CHANGE_TO_YZ_VIEW_STR, "Change to YZ view.") \
  X(CHANGE_TO_XY_CURSOR_PLANE_STR, "Change to XY cursor plane.") \
  X(CHANGE_TO_YZ_CURSOR_PLANE_STR, "Change to YZ cursor plane.") \
  X(DELETE_SELECTED_DIMENSIONS_STR, "Delete selected dimensions.") \
  X(EXPAND_ALL_DIMENSIONS_STR, "Expand all dimensions.") \
  X(CLOSE_ACTIVE_TAB_PAGE_STR, "Close the active tab page.") \
  X(CLOSE_ALL_ADDED_TAB_PAGES_STR, "Close all added tab pages.") \
  X(UNDO_STR, "Undo") \
  X(NONE_HIDE_STR, "None") \
  X(INDIVIDUAL_HIDE_STR, "Individual") \
  X(COMBINED_HIDE_STR, "Combined") \
  X(SHOW_INDIVIDUAL_HIDE_STR, "Show Individual") \
  X(SHOWCOMBINED_HIDE_STR, "Show Combined") \
  X(PAN_RIGHT_STR, "Pan Right") \
  X(PAN_DOWN_STR, "Pan Down") \
  X(ROTATE_ALL_STR, "Rotate All") \
  X(ROTATE_SELECTED_STR, "Rotate Selected") \
  X(ROTATE_LINKED_STR, "Rotate Linked") \
  X(XAXIS_STR, "X-Axis") \
  X(YAXIS_STR, "Y-Axis") \
  X(ZAXIS_STR, "Z-Axis") \
  X(SELECTED_AXIS_STR, "Selected Axis") \
  X(WORLD_STR, "World") \
  X(MID_DESIGN_STR, "Middle of Design") \
  X(MID_SELECTED_STR, "Middle of Selected") \
  X(MID_ROTATION_PARTS_STR, "Middle of Rotation Parts") \
  X(SELECT_FROM_POINT_STR, "Select From Point") \
  X(UNLINK_AND_MOVE_PARTS_STR, "Unlink and Move Parts") \
  X(CLIPBOARD_CURRENTLY_NO_DESIGN_STR, "The clipboard currently holds no design.") \
  X(INVALID_OR_EMPTY_FILE_STR, "The file <%s1> is invalid or empty.") \
  X(SCALE_DESIGN_STR, "Scale Design") \
  X(SCALE_FACTOR_STR, "Scale Factor") \
  X(UNLINK_OPTIONS_STR, "Unlink Options") \
  X(UNLINK_AND_DRAG_PARTS_STR, "Unlink and drag parts") \
  X(UNLINK_STATIC_PARTS_STR, "Unlink static parts") \
  X(UNLINK_STATIC_PART_INTERLINKS_STR, "Unlink static part interlinks") \
  X(SELECTED_OBJECTS_UNLINKED_STR, "The selected objects have been unlinked.") \
  X(DO_NOTHING_STR, "Do nothing.") \
  X(PASTE_FROM_CLIPBOARD_STR, "Paste from clipboard.") \
  X(SELECT_ALL_PARTS_STR, "Select all parts.") \
  X(UNSELECT_ALL_PARTS_STR, "Un-select all parts.") \
  X(SELECT_PARTS_LINKED_TO_SELECTED_PARTS_STR, "Select parts linked to selected parts.") \
  X(MEASURE_POINTS_ON_ENTITIES_STR, "Measure points on the entitites.") \
  X(SCALE_THE_DESIGN_STR, "Scale the design.") \
  X(SNAP_TO_CENTRE_LINE_STR, "Snap to a centre line.") \
  X(SNAP_TO_NODE_STR, "Snap to a node.") \
  X(SNAP_TO_ALIGNMENT_WITH_LINKED_PART_STR, "Snap to alignment with a linked part.") \
  X(SNAP_TO_CARTESIAN_AXIS_STR, "Snap to a cartesian axis.") \
  X(SNAP_TO_RELATIVE_ANGLE_STR, "Snap to a relative angle.") \
  X(SPIN_THE_DESIGN_STR, "Spin the design.") \
  X(ROTATE_DESIGN_STR, "Rotate the design.") \
  X(EXPORT_3D_WIRE_DESIGN_TO_CAD_STR, "Export the 3D wire design to CAD.") \
  X(EXPORT_3D_WIRE_DESIGN_TO_APPLICATION_STR, "Export the 3D wire design to an application.") \
  X(EXPORT_3D_SOLID_DESIGN_TO_APPLICATION_STR, "Export the 3D solid design to an application.") \
  X(UNLINK_SELECTED_PARTS_FROM_DESIGN_STR, "Unlink the selected parts from the design.") \
  X(REDO_LAST_DESIGN_CHANGE_STR, "Redo the last design change.") \
  X(DELETE_PARTS_STR, "Delete Parts.") \
  X(REPORT_DESIGN_TO_TRANSCRIPT_STR, "Report design to transcript") \
  X(REPORT_SELECTED_TO_TRANSCRIPT_STR, "Report selected to transcript") \
  X(SOLID_STR, "Solid") \
  X(CLOSE_STR, "Close") \
  X(FILE_LOAD_FAILED_STR, "Failed to load file <%s1>.") \
  X(CLOSE_ALL_VIEWS_STR, "There are %s1 dependent views. Close all?") \
  X(CLOSE_OPTION_STR, "Close") \
  X(CLOSE_ADDED_PAGE_STR, "Close Added Page") \
  X(CLOSE_ALL_ADDED_PAGES_STR, "Close All Added Pages") \
  X(CLOSE_DESIGN_STR, "Close Design") \
  X(NO_PART_SELECTED_STR, "No part is selected.") \
  X(WELCOME_STR, "Welcome") \
  X(FAILED_TO_LAUNCH_PROGRAM_STR, "Failed to launch program <%s1>.") \
  X(VERSION_STR, "Version") \
  X(NONE_ALREADY_EXISTS_AT_POINT_STR, "One already exists at this point.") \
  X(NEGATIVE_STR, "Negative") \
  X(POSITIVE_STR, "Positive") \
  X(SELECT_CENTER_LINE_STR, "Select Centre Line") \
  X(OFFSET_PART_STR, "Offset Part") \
  X(DESIGN_SESSION_OPENED_STR, "Design Session Opened") \
  X(DESIGN_SESSION_CLOSED_STR, "Design Session Closed") \
  X(GROUP_STR, "Group") \
  X(DESCRIPTION_STR, "Description") \
  X(SECTION_STR, "Section") \
  X(RADIUS_RECTANGLE_STR, "Radius Rectangle") \
  X(TYPE_STR, "Type") \
  X(WIDTH_STR, "Width") \
  X(HEIGHT_STR, "Height") \
  X(TL_RADIUS_STR, "Top Left Radius") \
  X(TR_RADIUS_STR, "Top Right Radius") \
  X(BR_RADIUS_STR, "Bottom Right Radius") \
  X(BL_RADIUS_STR, "Bottom Left Radius") \
  X(CIRCLE_STR, "Circle") \
  X(DIAMETER_STR, "Diameter") \
  X(RECTANGLE_STR, "Rectangle") \
  X(COMMON_RADIUS_RECTANGLE_STR, "Common Radius Rectangle") \
  X(ROOT_RADIUS_RECTANGLE_STR, "Root Radius Rectangle") \
  X(ROOT_RADIUS_STR, "Root Radius") \
  X(HIGH_OVAL_STR, "High Oval") \
  X(WIDE_OVAL_STR, "Wide Oval") \
  X(CORNER_RADIUS_RECTANGLE_STR, "Corner Radius Rectangle") \
  X(RECTANGLE_SHARED_RADIUS_STR, "Rectangle with a shared radius") \
  X(RECTANGLE_DIFFERING_RADII_STR, "Rectangle with differing radii") \
  X(RECTANGLE_ROOT_RADIUS_STR, "Rectangle with a root radius") \
  X(RECTANGLE_TL_CORNER_RADIUS_STR, "Rectangle with a top left corner radius") \
  X(RECTANGLE_TR_CORNER_RADIUS_STR, "Rectangle with a top right corner radius") \
  X(RECTANGLE_BL_CORNER_RADIUS_STR, "Rectangle with a bottom left corner radius") \
  X(RECTANGLE_BR_CORNER_RADIUS_STR, "Rectangle with a bottom right corner radius") \
  X(SELECT_RELATIVE_ANGLE_SNAP_OBJECT_STR, "Select Relative Angle Snap Object") \
  X(SELECT_RELATIVE_ANGLE_SNAP_POINT_STR, "Select Relative Angle Snap Point") \
  X(RELATIVE_ANGLE_SNAP_OBJECT_NOT_SELECTED_STR, "No relative angle snap object is selected.") \
  X(ACTIVATE_PARTS_STR, "Activate Parts") \
  X(RELATIVE_SNAP_ANGLE_STR, "Relative Snap Angle") \
  X(ANGLE_STR, "Angle") \
  X(LENGTH_OF_PART_STR, "Length of Part") \
  X(ABOUT_STR, "About") \
  X(CONTENTS_STR, "Contents") \
  X(INDEX_STR, "Index") \
  X(OPEN_MANUAL_STR, "Open Manual") \
  X(OPEN_MANUAL_ONLINE_STR, "Open Manual Online") \
  X(HOME_PAGE_STR, "Home Page") \
  X(WHATS_NEW_STR, "What's New") \
  X(CHECK_FOR_UPDATE_STR, "Check for Update") \
  X(NEW_TITLE_STR, "New") \
  X(NEW_ACTION_STR, "New") \
  X(OPEN_TITLE_STR, "Open") \
  X(OPEN_ACTION_STR, "Open") \
  X(ALL_CATEGORY_STR, "ALL") \
  X(FILES_CATEGORY_STR, "Files") \
  X(OTHER_CATEGORY_STR, "Other") \
  X(IMPORT_CATEGORY_STR, "Import") \
  X(SPECIAL_CATEGORY_STR, "Special") \
  X(EDATA_CATEGORY_STR, "E-Data") \
  X(NEW_STR, "New") \
  X(CASCADE_STR, "Cascade") \
  X(TILEHORIZONTALLY_STR, "Tile Horizontally") \
  X(TILEVERTICALLY_STR, "Tile Vertically") \
  X(MINIMIZEALL_STR, "Minimize All") \
  X(ARRANGEALL_STR, "Arrange All") \
  X(EXIT_STR, "Exit") \
  X(CLOSEALL_STR, "Close All") \
  X(SAVEALL_STR, "Save All") \
  X(TOGGLEEDITORVISIBILITY_STR, "Toggle Editor Visibility") \
  X(RESET_AND_ARRANGE_ALL_PRINTER_PAGE_SIZES_STR, "Reset and arrange all printer page sizes?") \
  X(CURRENT_CONFIG_FILE_SAVED_STR, "The current configuration has been saved.") \
  X(SAVE_CONFIG_OPTION_ENABLED_STR, "The <Save Configuation> option is currently enabled in the Options|General dialog. Options are therefore automatically saved on exit from the program.") \
  X(BROWSER_STR, "Browser") \
  X(CASCADE_WINDOWS_STR, "Cascade the windows.") \
  X(TILE_WINDOWS_HORIZONTALLY_STR, "Tile the windows horizontally.") \
  X(TILE_WINDOWS_VERTICALLY_STR, "Tile the windows vertically.") \
  X(MINIMIZE_ALL_WINDOWS_STR, "Minimize all windows.") \
  X(ARRANGE_ALL_WINDOWS_STR, "Arrange all windows.") \
  X(SAVE_ALL_ALL_OPEN_DESIGNS_STR, "Save all open designs.") \
  X(CLOSE_ACTIVE_WINDOW_STR, "Close the active window.") \
  X(CLOSE_OPEN_WINDOWS_STR, "Close all open windows.") \
  X(EXIT_THE_PROGRAM_STR, "Exit the program.") \
  X(TRANSCRIPT_STR, "Transcript") \
  X(GENERAL_STR, "General") \
  X(LANGUAGE_CHANGE_STR, "Language changes will take effect when you restart the application.") \
  X(VIEW_STR, "View") \
  X(REPORT_STR, "Report") \
  X(DXF_OUTPUT_STR, "DXF Output") \
  X(LAYOUT_STR, "Layout") \
  X(PRINTING_STR, "Printing") \
  X(MESH_IMPORT_STR, "Import") \
  X(MOVE_SELECTED_PARTS_STR, "Move the selected parts.") \
  X(DUPLICATE_SELECTED_PARTS_STR, "Duplicate the selected parts.") \
  X(PATTERN_ROBOT_CUT_STR, "Robot cut the selected part pattern") \
  X(WELD_ALL_PARTS_STR, "Weld all parts.") \
  X(WELD_SELECTED_PARTS_STR, "Weld selected parts.") \
  X(OUTLINE_ALL_PARTS_STR, "Outline all parts.") \
  X(OUTLINE_SELECTED_PARTS_STR, "Outline selected parts.") \
  X(MESH_STR, "Mesh") \
  X(PATTERN_MESH_STR, "Pattern") \
  X(VARIABLE_MESH_STR, "Variable") \
  X(GLOBAL_MESH_STR, "Global") \
  X(LOCAL_MESH_STR, "Local") \
  X(OPTIONS_MESH_STR, "Options") \
  X(DRAW_MESH_STR, "Draw") \
  X(DRAW_OPTIONS_MESH_STR, "Draw Options") \
  X(MESH_LINES_STR, "Mesh Lines") \
  X(BORDER_MESH_STR, "Border") \
  X(STRAIN_MESH_STR, "Strain") \
  X(IDEALS_MESH_STR, "Ideals") \
  X(THICKNESS_MESH_STR, "Thickness") \
  X(CURVATURE_MESH_STR, "Curvature") \
  X(PASSES_MESH_STR, "Passes") \
  X(PASSES_SINGLE_MESH_STR, "Single") \
  X(PASSES_MEDIUM_MESH_STR, "Medium") \
  X(PASSES_EXTENDED_MESH_STR, "Extended") \
  X(UNFOLD_MESH_STR, "Unfold") \
  X(UNFOLD_3DTO2D_MESH_STR, "3D-to-2D") \
  X(UNFOLD_2DTO3D_MESH_STR, "2D-to-3D") \
  X(RELAX_MESH_STR, "Relaxation") \
  X(AUTO_CUT_MESH_STR, "Auto Cut") \
  X(AUTO_PIECES_MESH_STR, "Auto Pieces") \
  X(STRAIN_LIMIT_MESH_STR, "Strain Limit") \
  X(FLIPPED_FACES_MESH_STR, "Overlapping Faces") \
  X(CROSSINGS_MESH_STR, "Outline Crossings") \
  X(PIECES_MESH_STR, "Pieces") \
  X(CURVATURE_BOUND_MESH_STR, "Curvature Bound") \
  X(WORST_EDGE_MESH_STR, "Worst Edge Strain") \
  X(SEAM_LENGTH_MESH_STR, "Total Seam Length") \
  X(NOT_DISC_MESH_STR, "Not a disc: cut it in node mode or use \"Mesh Auto Cut\"") \
  X(AUTO_CUT_CHAIN_MESH_STR, "Auto Cut Along Nodes") \
  X(STRAIN_LEGEND_MESH_STR, "Strain") \
  X(OUTLINE_MESH_STR, "Outline") \
  X(CORNER_MESH_STR, "Corner") \
  X(XLINE_MESH_STR, "X Line") \
  X(YLINE_MESH_STR, "Y Line") \
  X(NONE_SELECT_STR, "<None>") \
  X(SELECT_FACE_STR, "Select Face") \
  X(IMPORT_FACE_MODELS_STR, "Import 3D Face Models") \
  X(IMPORT_STL_TRIANGLE_MODELS_STR, "Import STL 3D Triangle Models") \
  X(IMPORT_3DS_TRIANGLE_MODELS_STR, "Import 3DS 3D Triangle Models") \
  X(IMPORT_OBJ_POLYGON_MODELS_STR, "Import OBJ 3D Polygon Models") \
  X(IMPORT_POLYLINE_MESHES_STR, "Import Polyline Meshes") \
  X(LINES_STR, "Lines") \
  X(PATTERN_STR, "Pattern") \
  X(PAGE_ROW_COLUMN_STR, "Page:%s1 of %s2 Row:%s3 of %s4 Column:%s5 of %s6") \
  X(NEW_DESIGN_STR, "New Design") \
  X(OPEN_DESIGN_STR, "Open Design") \
  X(OPEN_DESIGN_BROWSER_STR, "Open Design Browser") \
  X(OPEN_PARAMETRIC_STR, "Open Parametric") \
  X(OPEN_PARAMETRIC_BROWSER_STR, "Open Parametric Browser") \
  X(EXPORT_PATTERNS_TO_CAD_STR, "Export the patterns to CAD.") \
  X(EXPORT_TO_APPLICATION_STR, "Export to an application.") \
  X(EXPORT_ALL_PATTERNS_TO_DXF_FILE_STR, "Export all patterns to DXF File.") \
  X(EXPORT_SELECTED_PATTERNS_TO_DXF_FILE_STR, "Export selected patterns to DXF File.") \
  X(EXPORT_ALL_PATTERNS_TO_XY_TEXT_FILE_STR, "Export all patterns to XY text File.") \
  X(EXPORT_SELECTED_PATTERNS_TO_XY_TEXT_FILE_STR, "Export selected patterns to XY text file.") \
  X(EXPORT_ALL_PATTERNS_TO_XY_TRANSCRIPT_STR, "Export all patterns to XY transcript.") \
  X(EXPORT_SELECTED_PATTERNS_TO_XY_TRANSCRIPT_STR, "Export selected patterns to XY transcript.") \
  X(PRINT_LAYOUT_STR, "Print the layout.") \
  X(PRINT_PAGES_STR, "Print the pages.") \
  X(PAGE_MAP_STR, "Pages %s1 x %s2 (rows A.. down, columns 1.. across), overlap %s3 mm") \
  X(BLANK_PAGE_STR, "blank") \
  X(SCALE_CHECK_STR, "Print at 100 % (actual size, no fit to page), then measure the squares:") \
  X(SCALE_SQUARE_MM_STR, "100 mm") \
  X(SCALE_SQUARE_IN_STR, "4 in") \
  X(JOIN_PAGES_STR, "Trim each page along its dashed line, lay it over its neighbour, match the crosses and tape.") \
  X(PRINT_WHERE_STR, "Where should the layout be printed?") \
  X(PRINT_TO_PRINTER_STR, "Printer...") \
  X(PRINT_TO_PDF_STR, "PDF File...") \
  X(PDF_FILES_STR, "PDF files") \
  X(ZOOM_TO_PAGES_EXTENTS_STR, "Zoom to Pages") \
  X(DRAW_MESH_LINES_STR, "Draw Mesh Lines.") \
  X(DRAW_BORDER_STR, "Draw Border.") \
  X(DRAW_IDEALS_STR, "Draw Ideals.") \
  X(DRAW_STRAIN_STR, "Draw Strain.") \
  X(UNFOLD_STR, "Unfold") \
  X(SAVE_DESIGN_STR, "Save a design") \
  X(SAVE_DESIGN_AS_FILE_NAME_STR, "Save design as file name") \
  X(CUT_SELECTED_PARTS_STR, "Cut the selected parts") \
  X(COPY_ALL_THE_PARTS_STR, "Copy all the parts") \
  X(COPY_SELECTED_PARTS_STR, "Copy the selected parts") \
  X(UNFOLD_ALL_PARTS_STR, "Unfold all parts.") \
  X(UNFOLD_SELECTED_PARTS_STR, "Unfold selected parts.") \
  X(DXF_3D_WIRE_STR, "DXF 3D Wire.") \
  X(DXF_3D_FACE_STR, "DXF 3D Face.") \
  X(DELETE_SELECTED_PARAMETERS_STR, "Delete selected parameters.") \
  X(SELECT_NODE_MODE_STR, "Select Node Mode") \
  X(SELECT_FACE_MODE_STR, "Select Face Mode") \
  X(MESH_DESIGN_STR, "Mesh Design") \
  X(FAILED_TO_IMPORT_MESH_STR, "Failed to import mesh") \
  X(IMPORT_MESH_STR, "Import Mesh File") \
  X(IMPORT_DXF_MESH_STR, "Import DXF File Mesh") \
  X(IMPORT_STL_MESH_STR, "Import STL File Mesh") \
  X(IMPORT_3DS_MESH_STR, "Import 3DS File Mesh") \
  X(IMPORT_OBJ_MESH_STR, "Import OBJ File Mesh") \
  /* Keys the other units use beyond the registration list above. */ \
  X(IMPORT_MESH_DESCRIPTION_STR, "The mesh is imported from a DXF (data exchange file) file which must contain either one or more polyline meshes, one or more 3D surface models consisting of 3D faces, or a STL file containing 3D triangles.") \
  X(IMPORT_DXF_MESH_DESCRIPTION_STR, "The mesh is imported from a DXF (data exchange file) file which must contain either one or more polyline meshes, or one or more 3D surface models consisting of 3D faces.") \
  X(IMPORT_STL_MESH_DESCRIPTION_STR, "Import STL file format - containing a 3D triangles model.") \
  X(IMPORT_3DS_MESH_DESCRIPTION_STR, "Import 3DS (Autocad 3D Studio) file format - containing a 3D triangles model.") \
  X(IMPORT_OBJ_MESH_DESCRIPTION_STR, "Import OBJ (Wavefront) file format - containing a 3D polygon model.") \
  X(PAN_UP_STR, "Pan Up") \
  X(SNAP_TO_POINT_STR, "Snap to a point.") \
  X(SNAP_TO_RELATIVE_PERPENDICULAR_STR, "Snap to a relative perpendicular.") \
  X(UNDO_LAST_DESIGN_CHANGE_STR, "Undo the last design change.") \
  X(EXPORT_3D_FACE_DESIGN_TO_CAD_STR, "Export the 3D face design to CAD.") \
  X(SEAM_CHECK_STR, "SEAM CHECK") \
  X(SEAM_STR, "Seam") \
  X(SEAM_LENGTH_3D_STR, "3D Length") \
  X(SEAM_SIDE_LENGTHS_STR, "Flat Lengths") \
  X(SEAM_DIFFERS_STR, "Sides differ beyond the strain limit") \
  X(EXPORT_LAYERED_DXF_STR, "Export all patterns to a layered DXF for cutting.") \
  X(EXPORT_AAMA_DXF_STR, "Export all patterns to an AAMA/ASTM pattern DXF.") \
  /* Projects, undo and redo, recovery. */ \
  X(SAVE_PROJECT_STR, "Save Project") \
  X(OPEN_PROJECT_STR, "Open Project") \
  X(PROJECT_FILES_STR, "Ovenna Projects") \
  X(PROJECT_NEWER_VERSION_STR, "The project \"%s1\" was saved by a newer version of the program (file version %s2; this version reads versions up to %s3). Open it with a newer version.") \
  X(PROJECT_NOT_A_PROJECT_STR, "\"%s1\" is not a project file.") \
  X(PROJECT_DAMAGED_STR, "The project \"%s1\" is damaged: %s2.") \
  X(PROJECT_CANNOT_READ_STR, "Cannot read the project \"%s1\": %s2.") \
  X(PROJECT_CANNOT_WRITE_STR, "Cannot write the project \"%s1\".") \
  X(REDO_STR, "Redo") \
  X(UNDO_ACTION_STR, "Undo %s1") \
  X(REDO_ACTION_STR, "Redo %s1") \
  X(DESIGN_CHANGE_ACTION_STR, "Change") \
  X(DELETE_FACES_ACTION_STR, "Delete Faces") \
  X(SAVE_CHANGES_STR, "The design \"%s1\" has changes. Save them?") \
  X(RECOVER_WORK_STR, "The program was not closed properly last time. Restore the work saved at %s1?") \
  /* Nesting the patterns on the material. */ \
  X(NEST_PATTERNS_STR, "Nest the patterns on the material.") \
  X(NEST_NOTHING_STR, "The layout has no pattern with a flat outline to nest.") \
  X(NEST_FAILED_STR, "The patterns cannot be nested: %s1.") \
  X(NEST_UNPLACED_STR, "These patterns do not fit the material in any allowed turn; they lie after it: %s1.") \
  X(LEFT_AS_GROWN_MESH_STR, "%s1 left as grown, Overlapping Faces: %s2")
