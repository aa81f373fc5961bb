#pragma once

// ":: Lançamento de Eventos de Veículo ::": the events posted against the company's vehicles,
// found by event type, by vehicle or by period.

#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::logistics {

class TfrmRomaLancEventoVei : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmRomaLancEventoVei(QWidget *parent = nullptr);
    TfrmRomaLancEventoVei(db::Database &db, QWidget *parent);

    void actSalvarExecute() override;
    // The period search: postings from the first day at 00:00 to the last at 23:59.
    void btnPesquisarPeriodoClick();

    QComboBox *cbxEvento = nullptr;
    QComboBox *cbxVeiculo = nullptr;
    QLineEdit *edtDe = nullptr;
    QLineEdit *edtAte = nullptr;
    QPushButton *btnPesquisarPeriodo = nullptr;
    QLineEdit *edtDataHora = nullptr;

protected:
    void Pesquisar() override;
    void novoRegistro() override;
    void antesDeGravar(bool inserindo) override;
    void aoExcluir() override;
    void registroMudou() override;

private:
    void opcaoEscolhida();
    void filialEscolhida();
    void veiculoEscolhido();
};

} // namespace tarvo::logistics
