#pragma once

// ":: Reabertura Mensal ::" and ":: Inicialização do Portador ::": the newest closing of a holder
// taken back (never its first row), and a holder's first row (its opening balance).

#include "framework/ui/frm_temp_new_form.h"
#include "treasury/ui/registros_caixa_ui.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// What both windows share: branch and holder selectors, the row's date and balance, Salvar.
class JanelaFechamentoPortador : public TfrmTempNewForm {
    Q_OBJECT
public:
    void dblckFilialChange();

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckPortador = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtSaldo = nullptr;
    QPushButton *btnSalvar = nullptr;

protected:
    JanelaFechamentoPortador(db::Database &db, const QString &rotuloData,
                             const QString &rotuloSaldo, bool editavel, QWidget *parent);
    virtual void dblckPortadorChange() = 0;
    virtual void salva() = 0;
    QWidget *linha() const { return linha_; }
    int filial() const;
    int portador() const;
    void reinicia();

    db::Database &db_;

private:
    QWidget *linha_ = nullptr;
};

class TfrmCXReabertura : public JanelaFechamentoPortador {
    Q_OBJECT
public:
    explicit TfrmCXReabertura(QWidget *parent = nullptr);
    explicit TfrmCXReabertura(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Reabertura Mensal ::"

    // Shows the holder's newest closing.
    void dblckPortadorChange() override;
    void sbtOkClick();
    void actSalvarExecute() { salva(); }

    PainelSenhaCaixa senha;

protected:
    void salva() override;

private:
    void reabre();

    int portadorVerificado_ = 0;
};

class TfrmCXInicializacao : public JanelaFechamentoPortador {
    Q_OBJECT
public:
    explicit TfrmCXInicializacao(QWidget *parent = nullptr);
    explicit TfrmCXInicializacao(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Inicialização do Portador ::"

    // Salvar only for a holder without any row.
    void dblckPortadorChange() override;
    void actSalvarExecute() { salva(); }

protected:
    void salva() override;
};

} // namespace tarvo::treasury
