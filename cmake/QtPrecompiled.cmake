# Most of a translation unit's compile time goes on reading the same Qt
# headers. Each kind of target below reads them once, from a header
# precompiled by a small owner library, and every target of that kind reuses
# it. Precompiling costs about as much as three units save, so only a folder
# with many targets of one kind asks for it. A kind must match the Qt modules
# its targets link: the modules' own definitions (QT_WIDGETS_LIB...) decide
# what the Qt headers declare.
option(ORLIMO_PRECOMPILED_HEADERS "Read the Qt headers from one precompiled header per kind of target" ON)

# The headers are the ones most of the project's files include, not whole
# modules: a module header drags in hundreds of headers no file needs, and a
# precompiled header holding all of them is slower to load than it saves.
set(ORLIMO_PCH_CORE <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList> <QTimer>)
set(ORLIMO_PCH_WIDGETS ${ORLIMO_PCH_CORE} <QAction> <QApplication> <QColor> <QFont> <QImage> <QLabel> <QPainter> <QPushButton> <QWidget>)
set(ORLIMO_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)

# Qt's test library defines QT_TESTCASE_BUILDDIR as each target's build
# folder, so a header precompiled for tests serves one folder only: the owner
# is one per kind and folder.
function(orlimo_precompile_qt target kind)
    if(NOT ORLIMO_PRECOMPILED_HEADERS)
        return()
    endif()
    if(kind STREQUAL "widgets")
        set(modules Qt6::Widgets)
        set(headers ${ORLIMO_PCH_WIDGETS})
    elseif(kind STREQUAL "test-core")
        set(modules Qt6::Core Qt6::Test)
        set(headers ${ORLIMO_PCH_CORE} ${ORLIMO_PCH_TEST})
    elseif(kind STREQUAL "test-widgets")
        set(modules Qt6::Widgets Qt6::Test)
        set(headers ${ORLIMO_PCH_WIDGETS} ${ORLIMO_PCH_TEST})
    else()
        message(FATAL_ERROR "orlimo_precompile_qt: unknown kind '${kind}'")
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${kind}_${folder}" owner)
    set(owner orlimo_pch_${owner})
    if(NOT TARGET ${owner})
        add_library(${owner} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch-owner.cpp)
        target_link_libraries(${owner} PRIVATE ${modules})
        target_precompile_headers(${owner} PRIVATE ${headers})
        set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
