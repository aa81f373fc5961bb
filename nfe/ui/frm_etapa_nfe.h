#pragma once

// What the NF-e step windows (generation, sending, result) have in common: the program's NF-e
// module and status, the company and branch lists scoped to the user, the show and close steps,
// the docked presentation in a wizard page, and the transfer wizard's refusal.

#include "framework/ui/frm_temp_new_form.h"

#include <functional>

class QComboBox;
class QGridLayout;

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;

class TfrmEtapaNFe : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmEtapaNFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmEtapaNFe() override;

    // Runs once, when the window first shows; a failure is shown.
    virtual void FormShow() = 0;
    // The template's close; the caller then chains no further step.
    void actFecharExecute() override;
    // The docked presentation: no border, filling the page, close bar hidden.
    virtual void Acopla(QWidget *pagina);

    int empresaSelecionada() const;
    int filialSelecionada() const;

    QComboBox *dblckEmpresa = nullptr;
    QComboBox *dblckFilial = nullptr;

protected:
    // "Empresa :" and "Filial :" with their lists, in two rows; column 2 of the second row is
    // free for a button.
    QGridLayout *criaListasEmpresaFilial();
    // The user's companies, the logged-in one selected, and its branches with `filial` selected.
    void preencheListas(int filial);
    // The branch the last step window closed on, else NFE_STATUS.COD_DIV_PADRAO.
    int filialDaEtapaAnterior();
    // On close (once): the branch the next step window starts on.
    virtual void FormClose();

    // The transfer wizard goes on to `proximo` when its invoice stands at `etapa` (ValidaEtapaNFe);
    // otherwise the refusal is shown, the transfer marked 'A' and recorded again, `avancar`
    // disabled and the wizard's Cancel enabled. True when it went on.
    bool avancaTransferencia(int etapa, const std::function<void()> &proximo, QAction *avancar,
                             const QString &quebra);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    TdmNFe &dm_;
    StatusSefaz &status_;

private:
    bool mostrado_ = false;
    bool fechado_ = false;
};

} // namespace tarvo::nfe
