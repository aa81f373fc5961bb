#pragma once

// ":: Integração Genexis :: ": one of the twelve Genexis files of the current company and the
// chosen branch and manufacturer, written through integrations/geracao_genexis.h; the window
// only gathers the choices and checks them.

#include "framework/ui/frm_temp_new_form.h"
#include "integrations/geracao_genexis.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

class TfrmIntegracaoGenexis : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoGenexis(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Integração Genexis :: "

    void FormShow();
    void cbbTipoExpChange();
    void mskDtIniChange();
    // The period's check (also Gerar's first); false after its message.
    bool mskDtFimExit();
    void actExportarExecute();

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *chkFiliais = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbTipoExp = nullptr;
    QLabel *lblVersao = nullptr;
    QGroupBox *grbPeriodo = nullptr;
    QLabel *lblDe = nullptr;
    QLabel *lblAte = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QProgressBar *pgbProgresso = nullptr;
    QAction *actExportar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // `soInicio`: the start box has the focus, the end date is not looked at yet.
    bool confereDatas(bool soInicio);
    TipoArquivoGenexis tipo() const;
    bool periodoConferido() const;
    std::optional<PedidoArquivoGenexis> pedido();
    void recusa(const QString &mensagem, QWidget *foco);

    db::Database &db_;
};

} // namespace tarvo::integrations
