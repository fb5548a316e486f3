// The progress screen's share button: the summary sentence for the weights
// as they stand, handed to the share sheet over this screen.
#include <QRectF>

#include "AppHandler.h"
#include "Core/Device.h"
#include "Progress.h"
#include "Screens/ShareSheet.h"
#include "ShareText.h"

void Progress::shareProgress() {
  const AppHandler& app = AppHandler::shared();
  ShareText::Input input;
  input.recordedWeight = app.CurrentWeight;
  input.originalWeight = originalWeight;
  input.measure = app.Measure;
  input.measureKg = measureKg;
  input.measureLb = measureLb;
  const ShareText::Result share = ShareText::compose(input);
  // Only the screen's fields change; nothing is saved.
  if (share.currentWeight) currentWeight = share.currentWeight;
  if (share.differenceWeight) differenceWeight = *share.differenceWeight;

  auto* sheet = new ShareSheet({share.text});
  if (ShareSheet::PopoverAnchor* popover = sheet->popoverPresentation()) popover->setSourceView(this);
  sheet->setExcludedActivityTypes(
      {ShareSheet::AssignToContact, ShareSheet::MarkupAsPdf, ShareSheet::OpenInBooks, ShareSheet::AirDrop});
  if (share.anchorsAtTopMiddle) {
    ShareSheet::PopoverAnchor* popover = sheet->popoverPresentation();
    if (popover && Device::idiom() == Device::Idiom::Tablet) popover->setSourceView(this);
    if (popover) popover->setSourceRect(QRectF(width() / 2.0, 30, 0, 0));
  }
  present(sheet, true);
}
