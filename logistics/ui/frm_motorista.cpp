#include "logistics/ui/frm_motorista.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/ui/listas_logistica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

Tfrm_Motorista::Tfrm_Motorista(QWidget *parent)
    : Tfrm_Motorista(db::TRyApplicationContext::ADOConnection(), parent)
{
}

Tfrm_Motorista::Tfrm_Motorista(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frm_Motorista"_s, u":: Motorista ::"_s,
                            u"LG_MOTORISTA"_s, u"Logística"_s, CadastroMotorista().menu,
                            CadastroMotorista().item)
{
    setConsulta(u"SELECT M.*, C.DESCRICAO AS CIDADE_DESC FROM LG_MOTORISTA M"
                " LEFT JOIN TCIDADES C ON C.COD_EMP = M.COD_EMP AND C.COD_CID = M.CIDADE"_s,
                u"M.COD_EMP"_s, u"M.NOME"_s);
    setOpcoes({{u"Código"_s, u"M.COD_MOT"_s, true, u"M.COD_MOT"_s},
               {u"Motorista"_s, u"M.NOME"_s, false, u"M.NOME"_s}});
    rdbOpc2->setChecked(true);
    setGridColumns({{u"COD_MOT"_s, u"Código"_s},
                    {u"NOME"_s, u"Nome"_s},
                    {u"CNH"_s, u"CNH"_s},
                    {u"DT_VALIDADE_CNH"_s, u"Validade CNH"_s},
                    {u"CPF"_s, u"CPF"_s},
                    {u"ENDERECO"_s, u"Endereço"_s},
                    {u"COMPLEMENTO"_s, u"Complemento"_s},
                    {u"NUMERO"_s, u"Número"_s},
                    {u"CEP"_s, u"CEP"_s},
                    {u"BAIRRO"_s, u"Bairro"_s},
                    {u"CIDADE_DESC"_s, u"Cidade"_s},
                    {u"UF"_s, u"UF"_s},
                    {u"TELEFONES"_s, u"Telefone"_s}});
    addDisplay("dbedtCodigo", "COD_MOT", u"Código"_s);
    addText("dbedtNome", "NOME", u"Nome"_s, 40, true);
    addText("dbedtCNH", "CNH", u"CNH"_s, 40, true);
    addDate("dbdtpValidade", "DT_VALIDADE_CNH", u"Validade"_s);
    QLineEdit *cpf = addText("dbedtCPF", "CPF", u"CPF"_s, 11);
    cpf->installEventFilter(this);
    addText("dbedtTelefones", "TELEFONES", u"Telefones"_s, 30);
    QLineEdit *cep = addText("dbedtCEP", "CEP", u"CEP"_s, 10);
    cep->installEventFilter(this);
    btnPesqCEP = new QPushButton(u"Pesquisa endereço através do CEP"_s, tbsDetalhe);
    btnPesqCEP->setObjectName(u"btnPesqCEP"_s);
    addRow(QString(), btnPesqCEP);
    connect(btnPesqCEP, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnPesqCEPClick(); }); });
    addText("dbedtNumero", "NUMERO", u"Número"_s, 10);
    addText("dbedtEndereco", "ENDERECO", u"Endereço"_s, 50, true);
    addText("dbedtComplemento", "COMPLEMENTO", u"Complemento"_s, 50, true);
    addText("dbedtBairro", "BAIRRO", u"Bairro"_s, 40, true);
    QComboBox *cidade = addCombo("dblcbCidade", "CIDADE", u"Cidade"_s, ListaCidades(db, empresa()));
    connect(cidade, &QComboBox::activated, this, [this] { cidadeEscolhida(); });
    QLineEdit *uf = addDisplay("dbedtUF", "UF", u"U.F."_s);
    uf->setFocusPolicy(Qt::NoFocus);
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(false); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(true); });
    ckbPorSemelhanca->setChecked(true);
}

void Tfrm_Motorista::FormShow()
{
    TfrmRegistroComercial::FormShow();
    // BUSCA_CEP 0 offers the address lookup; any other value hides it.
    const QVariant buscaCep = conexao().scalar(
        u"SELECT BUSCA_CEP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {empresa()});
    btnPesqCEP->setHidden(buscaCep.isNull() || buscaCep.toInt() != 0);
}

bool Tfrm_Motorista::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor(u"CPF"_s) && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
    }
    if (watched == editor(u"CEP"_s) && event->type() == QEvent::FocusOut)
        ui::guarded([this] { dbedtCEPExit(); });
    return TfrmRegistroComercial::eventFilter(watched, event);
}

void Tfrm_Motorista::novoRegistro()
{
    if (QWidget *w = editor(u"NOME"_s))
        w->setFocus();
}

void Tfrm_Motorista::cidadeEscolhida()
{
    if (!editando())
        return;
    const QVariant cidade = registros().FieldByName(u"CIDADE"_s).Value();
    registros().FieldByName(u"UF"_s).SetValue(UFDaCidade(conexao(), empresa(), cidade));
    binder().load();
}

void Tfrm_Motorista::btnPesqCEPClick()
{
    if (!editando())
        return;
    QString rua, bairro, uf;
    int cidade = registros().FieldByName(u"CIDADE"_s).AsInteger();
    if (!app::BuscaEnderecoPorCEP(conexao(), empresa(),
                                  registros().FieldByName(u"CEP"_s).AsString(), rua, bairro, uf,
                                  cidade))
        return;
    registros().FieldByName(u"ENDERECO"_s).SetValue(rua);
    registros().FieldByName(u"BAIRRO"_s).SetValue(bairro);
    registros().FieldByName(u"UF"_s).SetValue(uf);
    if (cidade > 0)
        registros().FieldByName(u"CIDADE"_s).SetValue(cidade);
    binder().load();
    if (QWidget *w = editor(u"NUMERO"_s))
        w->setFocus();
}

void Tfrm_Motorista::dbedtCEPExit()
{
    if (btnPesqCEP->isHidden() || !editando())
        return;
    const db::Field &cep = registros().FieldByName(u"CEP"_s);
    if (registros().State() == db::DatasetState::Insert) {
        btnPesqCEPClick();
        return;
    }
    if (cep.AsString().trimmed() == cep.OldValue().toString().trimmed())
        return;
    btnPesqCEPClick();
    registros().FieldByName(u"NUMERO"_s).Clear();
    binder().load();
}

void Tfrm_Motorista::actSalvarExecute()
{
    if (!editando())
        return;
    RecusaCadastro r = VerificaMotorista(registros());
    if (!r.aceita()) {
        mostraRecusa(r);
        return;
    }
    if (CnhVencida(registros(), QDate::currentDate()) &&
        !ConfirmacaoSistema(u"Validade da CNH vencida, deseja continuar?"_s, u"N"_s)) {
        if (QWidget *w = editor(u"DT_VALIDADE_CNH"_s))
            w->setFocus();
        return;
    }
    r = VerificaCPFMotorista(registros());
    if (!r.aceita()) {
        mostraRecusa(r);
        return;
    }
    TfrmRegistroComercial::actSalvarExecute();
}

void Tfrm_Motorista::antesDeGravar(bool inserindo)
{
    AntesDeGravarCadastro(conexao(), CadastroMotorista(), registros(), inserindo);
    db::Field &nome = registros().FieldByName(u"NOME"_s);
    nome.SetValue(NomeMotoristaGravado(nome.AsString()));
}

commercial::Recusa Tfrm_Motorista::verificaExclusao()
{
    return VerificaExclusaoMotorista(conexao(), empresa(),
                                     registros().FieldByName(u"COD_MOT"_s).AsInteger());
}

void Tfrm_Motorista::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroMotorista());
}

} // namespace tarvo::logistics
