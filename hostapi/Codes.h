#pragma once
// The numbers of the Command channel, named once for both sides: the
// controls that carry out a request or raise a notice, and the hosts that
// send and receive them.
//
// Every control has a method Command(cmd, pval, pstr) for numbered requests
// and an event Command(cmd, pval, pstr) for numbered notices. The request
// numbers form one space over the three controls: the composite control's
// own 1-9, 11-13, 35 and 101-103, the map control's 21-48 and the place-name
// control's 51-86. The composite control handles its own numbers and passes
// every other one to the place-name control and then to the map control.
// Notices going up use 101-120 and 999, with one meaning each whichever
// control raises them.
//
// The numbers are the interface between separately built libraries: they
// never change. A request number a control does not know answers 0 and does
// nothing.
#include <cstdint>

namespace hostapi {

// The composite control's own requests.
enum BoxCommandCode : int16_t {
  kBoxInfoScroll = 1,       // pval: scroll value of the information text
  kBoxPlaceSearch = 2,      // the place search dialog; a pick becomes selection and centre
  kBoxPaletteSave = 3,      // saves the place-name palette to its file
  kBoxPrint = 4,            // print settings dialog, then printing
  kBoxListFit = 5,          // fits the view to the shown list
  kBoxContentJump = 6,      // pstr: a content text naming a position
  kBoxFontDialog = 7,       // font dialog for the host font
  kBoxSetUp = 8,            // pstr: the host's executable name
  kBoxShutDown = 9,         // the coordinator is released after it
  kBoxMapPaletteFile = 11,  // pstr: the map palette file
  kBoxShsPaletteFile = 12,  // pstr: the place-name palette file
  kBoxSelectPicture = 13,   // pval: map picture number
  kBoxPlugOnmap = 35,       // pval -1 opens, 0 closes the map tools window; pstr its text
  kBoxStarPat = 101,        // pval: star pattern of the renderer
  kBoxStarVol = 102,        // pval: star volume of the renderer
  kBoxCircleLabels = 103,   // pval: distance labels on the circles of place items
};

// The map control's requests.
enum MapCommandCode : int16_t {
  kMapTimerTick = 21,        // pval non-zero forces full redraws; answers MapTickResult
  kMapPendingRedraw = 22,    // carries out Mapremake; pval non-zero forces a full redraw
  kMapFullRedraw = 23,       // draws only while Mapremake is not 0
  kMapSmoothRedraw = 24,     // pval: animation type
  kMapSaveCopy = 25,         // pstr "SAVE" or "COPY"
  kMapZoomStep = 26,         // pval +-1, +-2; pstr non-empty: centre on the mouse-down point first
  kMapPictureReset = 27,     // picture size reset and full redraw
  kMapNorthUp = 28,          // north up and flat
  kMapRangeStart = 29,       // range selection begins
  kMapCentreOnMouseDown = 30,
  kMapCentreByDialog = 31,
  kMapToolbar = 32,          // pval: toolbar button
  kMapReread = 33,           // re-reads the three map files
  kMapFly = 34,              // pval -1 on, 0 off; pstr the flight options
  kMapSubMap = 37,           // pval non-zero on: guide map in the sub picture
  kMapFlyOff = 38,
  kMapFlyButton = 39,        // pval: flight panel button
  kMapFlyLabel = 40,         // pval: flight panel label
  kMapHtmlCont = 41,         // pstr: map settings of a tagged text; answers what it changed
  kMapFlyOption = 42,        // pstr: flight options text
  kMapAutoMap = 43,          // pval 0 off, else an automatic-map command; pstr a document
  kMapItemShow = 44,         // pstr: map-link text for the map-item dialog
  kMapPicSelect = 45,        // pval 0 main, 1 sub picture
  kMapSpMapMode = 48,        // pval: elevation tiles only below this scale
};

// The answer of kMapTimerTick.
enum MapTickResult : int16_t {
  kTickNothing = 0,
  kTickOpeningEnded = 1,
  kTickOpening = 2,
  kTickDragging = 3,
};

// The place-name control's requests (67 and 75 do nothing).
enum GnCommand : int16_t {
  kGnInMapRefresh = 51,
  kGnPopupCreate = 52,
  kGnPopupClose = 53,
  kGnListStep = 54,           // pval 0 previous, 1 next; pstr the current address text
  kGnAutorun = 55,            // pval 1 autorun step (pstr the pending redraw code), 2 clock set
  kGnItemDelete = 56,
  kGnItemAppend = 57,
  kGnItemLinkOpen = 58,       // pval: link 1..3
  kGnItemProperty = 59,
  kGnFileProperty = 60,
  kGnFileNew = 61,
  kGnFileOpen = 62,           // the open dialog; a pick becomes the pending text
  kGnFileRead = 63,           // pstr: file name or list request
  kGnFileReload = 64,
  kGnFileClose = 65,          // answers -1 when the user cancelled
  kGnFileCloseAll = 66,       // answers -1 when any close was cancelled
  kGnLinkFileRead = 68,       // pstr: the link file name
  kGnLinkFileWrite = 69,
  kGnSortType = 70,           // pval: 0 given order, 1 name, 2 reading, 3 romaji
  kGnSortKey = 71,
  kGnInfoScroll = 72,         // pval: scroll value of the information text
  kGnAnchorCopy = 73,         // the selected item's anchor tag to the clipboard
  kGnSetChange = 74,          // pval: the slot that becomes current
  kGnFileSave = 76,
  kGnFileSaveAs = 77,
  kGnHeadClick = 78,          // pstr: the column header text
  kGnListItemProperty = 79,
  kGnListRowSelect = 80,      // pval: result-list row
  kGnMapSetRet = 81,          // pstr: the answer to kEvMapSet
  kGnItemX = 82,              // pval ShsItemKey; pstr out: x as decimal text
  kGnItemY = 83,              // pval ShsItemKey; pstr out: y as decimal text
  kGnCboNewFile = 84,         // pstr: the pending address text
  kGnAnchorTag = 85,          // pval item number; pstr out: its anchor tag
  kGnBuiltinSelect = 86,      // pval: item of the built-in gazetteer
};

// The notices of the controls' Command events (the map control's
// MapEventCode, the place-name control's GnHostCommand, the composite
// control's MapShsEventCode).
enum NoticeCode : int16_t {
  kEvStatus = 101,          // status text (pval 0), result list title (1), typed text looked up (2)
  kEvError = 102,           // pval the error number, pstr the failing routine
  kEvFly = 103,             // pval -1 on, 0 off; pstr "Fly"
  kEvLookup = 104,          // popup web search or lookup; pval which, pstr the word
  kEvNamesBegin = 105,      // the base map is drawn, place names follow
  kEvNamesDrawn = 106,      // the place names are drawn
  kEvScaleBar = 107,        // the layers are drawn; scale bar and finish follow
  kEvViewChange = 110,      // a view change is being drawn
  kEvBusyEnd = 111,         // busy work or an interactive mouse mode ended
  kEvBusyBegin = 112,       // busy work or an interactive mouse mode begins
  kEvGazetteerFile = 117,   // pval file index, pstr its name: a built-in file was loaded
  kEvMapSet = 118,          // pstr: the edited set's map text, for the map-item dialog
  kEvMapLink = 119,         // pstr: the map-item dialog's result text
  kEvBaseMaked = 120,       // the base map is finished
  kEvTargetReady = 999,     // a drawing has prepared its target
};

// The layer drawer's own steps inside the map control: the map control
// carries them out and never passes them on.
enum MapMakeNotice : int16_t {
  kEvFillBackground = 114,
  kEvGraticuleDraw = 115,
  kEvProgressRefresh = 116,
};

// The pending redraw code of the map control: written into Mapremake and
// carried out by kMapPendingRedraw. 0, 101 to 108 and 113 are drawn at once,
// every other code as an animation (115 with type 1).
enum MapRemakeCode : int16_t {
  kRemakeNone = 0,
  kRemakeListFit = 3,           // fit the view to the listed points
  kRemakeGuideMove = 10,        // centre moved on the guide map
  kRemakeFlyStart = 20,
  kRemakeFlyArrived = 21,
  kRemakeGuideRelease = 30,
  kRemakeDragEnd = 31,
  kRemakeClick = 32,            // released without a move
  kRemakeShifted = 33,          // picture shifted during a drag
  kRemakeLive = 101,            // live move of a drag, or the next automatic-map view
  kRemakeFull = 102,
  kRemakeSliderPreview = 103,
  kRemakeFlyStep = 104,
  kRemakeOnmap = 105,           // the map tools changed what they draw
  kRemakePalette = 106,
  kRemakeItemsChanged = 107,    // a user item was added, moved, deleted or changed
  kRemakePaintArea = 108,       // a paint-area item became the selection
  kRemakeListOpened = 109,      // a list was opened, or could not be read
  kRemakeView = 110,            // zoom, rotation or another view value
  kRemakeCentre = 111,
  kRemakeListView = 112,        // an opened list changed the view or the density
  kRemakeProjection = 113,      // projection, precision or graticule interval
  kRemakeRedraw = 114,          // redraw at the current view (also after the flight view)
  kRemakeRecentre = 115,        // animated re-centre
};

}  // namespace hostapi
