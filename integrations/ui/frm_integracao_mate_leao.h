#pragma once

// ":: Integração Leão Jr. ::": one of the six Leão Jr. files of the current company, the chosen
// branch and manufacturer, written through integrations/arquivos_leao.h; the window gathers
// the choices and checks them.

#include "framework/ui/frm_temp_new_form.h"
#include "integrations/arquivos_leao.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

class TfrmIntegracaoMateLeao : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoMateLeao(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Integração Leão Jr. ::"

    // The period's check (also Gerar's first); false after its message.
    bool mskDtFimExit();
    void actExportarExecute();

    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtDistribuidor = nullptr;
    QComboBox *cbbTipoExp = nullptr;
    QProgressBar *pgbProgresso = nullptr;
    QAction *actExportar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // `soInicio`: the start box has the focus, the end date is not looked at yet.
    bool confereDatas(bool soInicio);
    std::optional<PedidoArquivoLeao> pedido();
    void recusa(const QString &mensagem, QWidget *foco);

    db::Database &db_;
};

} // namespace tarvo::integrations
