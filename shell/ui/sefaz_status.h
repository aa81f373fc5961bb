#pragma once

// The tax authority's status in the main window's header bar (status icon and three labels,
// hidden until a query runs) and the NF-e actions (ActionList_NFE), over the status rules of
// nfe/status_sefaz.h. Also makes the NF-e and handheld-capture data modules in their place in
// the start order.

#include "nfe/status_sefaz.h"

#include <QObject>

#include <memory>

class QAction;
class QLabel;
class QToolButton;
class QWidget;

namespace tarvo::nfe {
class TdmNFe;
class TDataModuleDados;
} // namespace tarvo::nfe

namespace tarvo::salesforce {
class TdmMonitorCaptura;
} // namespace tarvo::salesforce

namespace tarvo::shell {

class TF_kelm;

class SefazStatusPanel : public QObject {
    Q_OBJECT
public:
    // The controls go at the end of headerBar's layout; the actions are added to `window`, so
    // their shortcuts work anywhere in it. service: not owned; nullptr when the NF-e services
    // are missing.
    SefazStatusPanel(QWidget *headerBar, QWidget *window, nfe::TdmNFe &dm,
                     nfe::NfeStatusServico *service);
    ~SefazStatusPanel() override;

    nfe::StatusSefaz &status() { return status_; }

    QToolButton *imgStatusSEFAZ() const { return img_; }
    QLabel *lblStatusSefaz() const { return status_label_; }
    QLabel *lblUltExec() const { return ult_exec_; }
    QLabel *lblMsgStatus() const { return msg_; }
    QAction *action(const QString &name) const;

    // The user's header-bar font colour (#ffffff when the user has none).
    void setBarFontColour(const QString &colour) { barColour_ = colour; }

    // Shows the panel as the rules left it.
    void repaintPanel();

private:
    nfe::StatusSefaz status_;
    QToolButton *img_;
    QLabel *status_label_;
    QLabel *ult_exec_;
    QLabel *msg_;
    QLabel *spacers_[2];
    QWidget *window_;
    QString barColour_ = QStringLiteral("#ffffff");
};

// Makes the data module of that class in its place in the start order ("TdmNFe" on a connection
// of its own, opened with the main connection's settings; "TdmMonitorCaptura" and the small
// dataset modules of nfe/small_data_modules.h on the main one) and keeps it with the window.
// False for any other class.
bool createNfeDataModule(TF_kelm &window, const QString &className);

// After the login: positions the NF-e module on the current company and user, and installs the
// status panel and the NF-e actions in the window.
void installSefazStatus(TF_kelm &window);

// The window's NF-e data module, panel and capture module; nullptr before they are made.
nfe::TdmNFe *dmNFe(TF_kelm &window);
salesforce::TdmMonitorCaptura *dmMonitorCaptura(TF_kelm &window);
nfe::TDataModuleDados *dataModule(TF_kelm &window, const QString &className);
SefazStatusPanel *sefazStatusPanel(TF_kelm &window);

// Once per database-refresh tick (the refresh handler calls it).
void ControlaStatusSEFAZ(TF_kelm &window);

} // namespace tarvo::shell
