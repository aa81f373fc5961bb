#pragma once

// ":: Lote do Pedido ::": opens, changes (closing or reopening) and deletes the order batches of
// the current company. A change and a deletion each need a justification; a batch holding
// orders is not deleted.

#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::commercial {

class TfrmAberturaLoteDig : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmAberturaLoteDig(QWidget *parent = nullptr);
    TfrmAberturaLoteDig(db::Database &db, QWidget *parent);

    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actExcluirExecute() override;
    void btnPesquisarVeiculoClick();
    // Shows the controls of the chosen search option.
    void MostraOpcaoPesquisa();

    // List page.
    QRadioButton *rdbOpc4;
    QComboBox *cbxPesqItinerario;
    QComboBox *cbxPesqVeiculo;
    QLabel *lblPeriodo;
    QLabel *lblDe;
    QLineEdit *edtDe;
    QLabel *lblAte;
    QLineEdit *edtAte;
    QPushButton *btnPesqPeriodo;
    QGroupBox *rgpSituacaoLote;
    QRadioButton *rdbAbertos;
    QRadioButton *rdbFechados;
    QRadioButton *rdbAmbos;
    // Detail page.
    QComboBox *dblcbItinerario;
    QComboBox *dblcbVeiculo;
    QComboBox *dbcbxSituacao;
    QPushButton *btnPesquisarVeiculo;

protected:
    void novoRegistro() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void registroMudou() override;
    void Pesquisar() override;

private:
    void abreLista(const QString &where, const QVariantList &params, const QString &ordem);
    // false: a date of the period is missing or wrong (its message shown, focus on it).
    bool periodoValido(QDate &de, QDate &ate);
    void todosRegistros(bool todos);

    QString imagemAnterior_;
    bool ajustando_ = false;
};

} // namespace tarvo::commercial
