// Resource ids of the wizard's view.
#pragma once
