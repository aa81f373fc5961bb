#pragma once

// ":: Controle SIF/SISP - Entradas ::": the goods that entered per inspection category, with
// the supplier filter (stock/ui/rptrel_controle_sif.h has the shared filters and print).

#include "stock/ui/rptrel_controle_sif.h"

#include <functional>
#include <memory>

class QLineEdit;
class QToolButton;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::stock {

class TrptrelControleSIFEntradas : public TrptrelControleSIF {
    Q_OBJECT
public:
    explicit TrptrelControleSIFEntradas(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelControleSIFEntradas() override;

    static QString Caption(); // ":: Controle SIF/SISP - Entradas ::"
    // The open window (one at a time); nullptr when none is open.
    static TrptrelControleSIFEntradas *instance();

    // Opens the supplier lookup without waiting; unset: TF_consForn over the company's
    // suppliers at top 0, left 10. Its choice comes back through fornecedorEscolhido.
    std::function<void()> abrePesquisaFornecedor;

    void actPesquisarExecute();
    // The lookup closed on a supplier: copied into the edits when the window is activated.
    void fornecedorEscolhido(int codigo, const QString &fantasia);
    void FormActivate();
    // Leaving the code: its trade name, or "Fornecedor não cadastrado". True when found.
    bool edtCodFornExit();
    void edtCodFornClick();

    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QToolButton *btnPesquisar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    int codigoFornecedor() const override;
    QString fornecedorCabecalho(bool sintetico) const override;
    void preencheTitulos(SifLayout layout, SifReportLabels &labels) const override;
    QString unitName() const override;

private:
    std::unique_ptr<db::Dataset> suppliers_;
    bool escolhido_ = false;
    int codigoEscolhido_ = 0;
    QString fantasiaEscolhida_;
};

} // namespace tarvo::stock
