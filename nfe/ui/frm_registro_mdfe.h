#pragma once

// ":: Registrar MDF-e ::": the MDF-e of the chosen branch's queued loads are written, signed,
// validated and sent, and each one's outcome listed. A run holds the branch's lock, so two
// workstations never send the same manifests; its controls come back on every path.

#include "nfe/ui/frm_mdfe_comum.h"

class QTableWidget;

namespace tarvo::nfe {

class TfrmRegistroMDFe : public TfrmMDFeBase {
    Q_OBJECT
public:
    TfrmRegistroMDFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmRegistroMDFe() override;

    static QString Caption(); // ":: Registrar MDF-e ::"

    void FormShow() override;
    void actLocalizarExecute();
    void CarregaMDFes();
    void actRegistrarMDFeExecute();
    void btnImpressaoMDFesClick();
    void actExportarExecute();

    QAction *actRegistrarMDFe = nullptr;
    QAction *actExportar = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnRegistrar = nullptr;
    QPushButton *btnImpressaoMDFes = nullptr;
    QLabel *pnlHomologacao = nullptr;
    QTableWidget *grdPendentes = nullptr;
    QTableView *grdResultados = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace tarvo::nfe
