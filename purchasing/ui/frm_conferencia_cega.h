#pragma once

// ":: Conferência Cega ::": the receiving checklist of one purchase order of the company,
// without its quantities, previewed (purchasing/previsao_conferencia_compras.h). A cancelled
// order is refused on leaving the number and on printing.

#include "framework/db/dataset.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

#include <functional>
#include <optional>

class QDialog;
class QLineEdit;
class QToolButton;

namespace tarvo::purchasing {

class TfrmConferenciaCega : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmConferenciaCega(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Conferência Cega ::"

    void FormShow();
    void edtCodPedExit();
    void actPesquisarExecute();
    bool actImprimirExecute() override;
    // The print the window would preview; nothing when it refused.
    std::optional<report::Document> Imprime(bool preview);

    // Shows the order picker modally (tests drive it instead).
    std::function<void(QDialog &)> mostraConsulta;

    QLineEdit *edtCodPed = nullptr;
    QToolButton *btnPesquisa = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool VerificaPedidoCancelado();
    db::Database &db_;
    db::Dataset consulta_;
};

} // namespace tarvo::purchasing
