#pragma once

// ":: WMS Via Express - Parâmetros ::": per branch of the current company, how to reach the
// partner warehouse's database and what is offered for sending. The password is sealed when
// saved; the Senha field holds only what was typed in the edit under way (blank keeps the
// stored one), and "Validar" while browsing connects with the stored one.

#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo::logistics {

struct ParametrosWMSViaExpress;

class TfrmParamWMSViaExpress : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParamWMSViaExpress(QWidget *parent = nullptr);
    TfrmParamWMSViaExpress(db::Database &db, QWidget *parent);

    void actAlterarExecute() override;
    void actCancelarExecute() override;
    void actSalvarExecute() override;
    void MostrarSenha();
    void EsconderSenha();
    void Validar();

    QComboBox *dblkcbbFilial = nullptr;
    QTabWidget *pgcDetalhe = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnMostrarSenha = nullptr;
    QPushButton *btnEsconderSenha = nullptr;
    QPushButton *btnValidar = nullptr;

protected:
    void novoRegistro() override;
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void registroMudou() override;

private:
    ParametrosWMSViaExpress parametros() const;
    bool mostraRecusaNaAba(const commercial::Recusa &recusa);
    QString senhaDigitada_;
    QString senhaAGravar_; // taken before the row is posted, written after it
};

} // namespace tarvo::logistics
