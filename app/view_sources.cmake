# Sources of the wizard's view, its repair run and its grid cells, added to
# taviro_app (paths relative to app/).
set(TAVIRO_APP_VIEW_SOURCES
)
