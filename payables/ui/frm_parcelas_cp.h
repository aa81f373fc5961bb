#pragma once

// ":: Parcelas ::", the instalments of the payable title being entered, made in the payables
// data module's TB_PARCELAS (the entry window's save writes them): one at a time with an
// observation, from the title's payment term, or as equal instalments a number of days apart.
// Shown modally; the term's way is offered only when the title has a term. Closing cancels an
// instalment row still being typed.

#include "payables/parcelas_titulo_pagar.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::payables {

class Tdm_pagar;

class TfrmParcelasCP : public QDialog {
    Q_OBJECT
public:
    TfrmParcelasCP(Tdm_pagar &dm, const TituloEmEntrada &titulo, QWidget *parent = nullptr);

    // Individual: posts the typed instalment and starts the next; by term or by count:
    // replaces the instalments (asking first when there are some) and closes.
    void btnSalvarClick();

    QRadioButton *rbIndividual = nullptr;
    QRadioButton *rbCondicao = nullptr;
    QRadioButton *rbNumParcelas = nullptr;
    QGroupBox *grbIndividual = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtVencimento = nullptr; // dd/mm/aaaa
    QLineEdit *edtObs = nullptr;
    QGroupBox *grbNumParcelas = nullptr;
    QLineEdit *edtNumParc = nullptr;
    QLineEdit *edtIntDias = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void escolheModo();
    void salvaIndividual();
    void salvaNumParcelas();
    bool confirmaSubstituicao(const QString &pergunta);

    Tdm_pagar &dm_;
    TituloEmEntrada titulo_;
    bool ativado_ = false;
};

} // namespace tarvo::payables
