#pragma once

// ":: Pesquisa Nota Fiscal ::": picks the invoice of a new correction letter, by branch, number
// and series or by access key, and gives the letter its number.

#include "framework/ui/frm_temp_new_form.h"
#include "nfe/carta_correcao.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tarvo::nfe {

class TdmNFe;

class TfrmPesqNf_CC : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmPesqNf_CC(TdmNFe &dm, QWidget *parent = nullptr);
    ~TfrmPesqNf_CC() override;

    static QString Caption(); // ":: Pesquisa Nota Fiscal ::"

    // How the dialog is shown modally; tests replace it. An empty function restores the modal
    // loop.
    static void setMostraModal(std::function<void(TfrmPesqNf_CC &)> mostra);
    void executaModal();

    void FormShow();
    void dbLckFilialExit();
    void actLocalizarExecute();
    bool ValidaPesquisa();
    static QString SeriePadraoFilial(db::Database &db, int empresa, int filial);

    QTabWidget *pgcPesquisa = nullptr;
    QComboBox *dbLckFilial = nullptr;
    QLineEdit *edtNF = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtChave = nullptr;

    // What the search found: the invoice and the letter's number (0: none given).
    const InfNFeCCe &nota() const { return nota_; }
    int numero() const { return numero_; }
    // The text of the letter with the highest number, when the user chose to start from it.
    const QString &textoAnterior() const { return textoAnterior_; }

private:
    TdmNFe &dm_;
    InfNFeCCe nota_;
    int numero_ = 0;
    QString textoAnterior_;
};

} // namespace tarvo::nfe
