#pragma once

// The totals panel of the stock movement window ("Cálculo do Imposto", "Cálculo dos Totais" for
// a "Movimento Interno"): the header's tax bases and values, products and document totals,
// freight, insurance, expenses, discount and FCP. The window ties it to its header dataset
// (liga), opens it from its button and recomputes the totals when the clerk leaves freight,
// insurance or expenses (despesaAlterada), the only fields typed here; a complementary note
// types its five totals too (liberaComplementar).

#include <QFrame>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::stock {

class TPainelTotaisMovimento : public QFrame {
    Q_OBJECT
public:
    explicit TPainelTotaisMovimento(QWidget *parent = nullptr);
    ~TPainelTotaisMovimento() override;

    // Binds every field to its CE_MOVIM column; all but freight, insurance and expenses locked.
    void liga(ui::DatasetEditorBinder &cabecalho);
    // Shown over the items, titled and laid out by the movement's kind.
    void abre(bool notaFiscal);
    // Every tax field and the document total shown (a "Nota Fiscal") or hidden, leaving the
    // products total, discount and the two FCP fields.
    void ExibeCamposTotais(bool exibe);
    // "NF Complementar": BC_ICMS, VR_ICMS, ST_BASE_ICMS, ST_VR_ICMS and VR_PRODUTOS typed too.
    void liberaComplementar(bool libera);
    void btnFecharClick();

    // The field of a CE_MOVIM column ("VR_FRETE"), nullptr for another.
    QLineEdit *campo(const QString &coluna) const { return campos_.value(coluna); }
    QLabel *rotulo(const QString &coluna) const { return rotulos_.value(coluna); }
    QLabel *lblTitulo = nullptr;
    QPushButton *btnFechar = nullptr;

Q_SIGNALS:
    void despesaAlterada(const QString &coluna);
    void fechado();

private:
    ui::DatasetEditorBinder *binder_ = nullptr;
    QHash<QString, QLineEdit *> campos_;
    QHash<QString, QLabel *> rotulos_;
};

} // namespace tarvo::stock
