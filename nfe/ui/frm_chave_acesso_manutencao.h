#pragma once

// ":: Chave de Acesso - Manutenção ::": the access keys of a range of note numbers of one
// issuer, series and month, listed as lines to rebuild keys by hand. Nothing is stored.

#include "framework/ui/frm_temp_new_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::nfe {

class TfrmChaveAcessoManutencao : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmChaveAcessoManutencao(QWidget *parent = nullptr);
    ~TfrmChaveAcessoManutencao() override;

    static QString Caption(); // ":: Chave de Acesso - Manutenção ::"

    // The checks in their order; the first failure is shown, its edit focused, and false.
    bool ValidaCamposChave();
    // One line: "Nota Fiscal: <n>, Chave de Acesso: <key>" or the component's failure.
    QString GeraChaveNota(const QString &cnpj, const QString &nota, const QString &serie,
                          const QString &mes, const QString &ano);
    void btnGerarClick();
    void bntLimparClick();

    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtNFIni = nullptr;
    QLineEdit *edtNFFim = nullptr;
    QLineEdit *edtMes = nullptr;
    QLineEdit *edtAno = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *bntLimpar = nullptr;
    QPlainTextEdit *mmNotas = nullptr;
};

} // namespace tarvo::nfe
