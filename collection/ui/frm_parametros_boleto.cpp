#include "collection/ui/frm_parametros_boleto.h"

#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

const QString tabela = u"TCPG_COBRANCA"_s;

} // namespace

TfrmParametrosBoleto::TfrmParametrosBoleto(QWidget *parent)
    : TfrmParametrosBoleto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParametrosBoleto::TfrmParametrosBoleto(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParametrosBoleto"_s, Caption(), tabela,
                            u"Principal"_s, 1, 10)
{
    setConsulta(u"SELECT PB.*, P.DESCRICAO AS DESC_CPG, D.RAZAO_SOCIAL AS FILIAL, B.NOME,"
                " W.DESCRICAO AS DESC_CAR FROM TCPG_COBRANCA PB"
                " LEFT JOIN TCPG P ON P.COD_EMP = PB.COD_EMP AND P.COD_PAGTO = PB.COD_PAGTO"
                " LEFT JOIN TDIVISAO D ON D.COD_EMP = PB.COD_EMP AND D.COD_DIV = PB.COD_FIL"
                " LEFT JOIN CB_BANCOB B ON B.COD_EMP = PB.COD_EMP AND B.COD_BAN = PB.COD_BAN"
                " LEFT JOIN CB_CARCOB W ON W.COD_EMP = PB.COD_EMP AND W.COD_BAN = PB.COD_BAN"
                " AND W.COD_CAR = PB.COD_CAR"_s,
                u"PB.COD_EMP"_s, u"P.DESCRICAO, B.NOME, W.DESCRICAO"_s);
    const QString ordem = u"P.DESCRICAO, B.NOME, W.DESCRICAO"_s;
    setOpcoes({{u"Cond.Pagto"_s, u"P.DESCRICAO"_s, false, ordem},
               {u"Banco"_s, u"B.NOME"_s, false, ordem},
               {u"Carteira"_s, u"W.DESCRICAO"_s, false, ordem}});
    setGridColumns({{u"DESC_CPG"_s, u"Cond.Pagto"_s},
                    {u"FILIAL"_s, u"Filial"_s},
                    {u"TIPO"_s, u"Tipo"_s},
                    {u"NOME"_s, u"Banco"_s},
                    {u"DESC_CAR"_s, u"Carteira"_s}});
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    mmFieldsReq->setPlainText(u"COD_PAGTO\nCOD_FIL\nTIPO\nCOD_BAN\nCOD_CAR"_s);
    mmFieldsReqMsg->setPlainText(u"Cond.Pagto\nFilial\nTipo\nBanco\nCarteira"_s);
    montaDetalhe();
    CarregaLookups();
}

QString TfrmParametrosBoleto::Caption()
{
    return u":: Parâmetros dos Boletos ::"_s;
}

void TfrmParametrosBoleto::montaDetalhe()
{
    dblcbCondPagto = addCombo("dblcbCondPagto", "COD_PAGTO", u"Cond.Pagto"_s, {});
    dblcbFilial = addCombo("dblcbFilial", "COD_FIL", u"Filial"_s, {});
    cbbTipo = addCombo("cbbTipo", "TIPO", u"Tipo"_s,
                       {{u"PD"_s, u"PD - Pedido de Venda"_s}, {u"NF"_s, u"NF - Nota Fiscal"_s}});
    dblcbBanco = addCombo("dblcbBanco", "COD_BAN", u"Banco"_s, {});
    dblcbCarteira = addCombo("dblcbCarteira", "COD_CAR", u"Carteira"_s, {});
    btnLimparFiltros = new QPushButton(u"Limpar Filtros"_s, tbsDetalhe);
    btnLimparFiltros->setObjectName(u"btnLimparFiltros"_s);
    btnLimparFiltros->setToolTip(u"Carrega Todos os Bancos e Carteiras"_s);
    addRow(QString(), btnLimparFiltros);
    addSection(u"Valores expressos em R$"_s);
    dbedtVlrMinEmi = valor("dbedtVlrMinEmi", "VLR_MIN_EMI", u"Vlr.Mín.Emissão"_s, {}, 2);
    dbedtVlrMinCusEmi =
        valor("dbedtVlrMinCusEmi", "VLR_MINCUSEMI", u"Boletos c/ vlr. inferior à"_s, {}, 2);
    dbedtVlrCusEmiBol =
        valor("dbedtVlrCusEmiBol", "VLR_CUSEMIBOL", u"Cobrar"_s, u"(Lâmina/Custo)"_s, 2);
    dbedtVlrDespNF = valor("dbedtVlrDespNF", "VLR_DESPNF", u"Cobrar"_s, u"(Desp.Acess. NF)"_s, 2);
    dbedtParcelaCusto =
        valor("dbedtParcelaCusto", "PARCELA_CUSTO", u"A partir da "_s, u"Parcela nº"_s, 0);
    dbedtParcelaCusto->setValidator(new QIntValidator(1, 99999, dbedtParcelaCusto));
    for (QComboBox *c : {dblcbBanco, dblcbCarteira})
        c->installEventFilter(this);
    connect(btnLimparFiltros, &QPushButton::clicked, this,
            [this] { guardedCall([this] { btnLimparFiltrosClick(); }); });
}

QLineEdit *TfrmParametrosBoleto::valor(const char *name, const char *field, const QString &label,
                                       const QString &sufixo, int decimals)
{
    auto *edit = new QLineEdit(tbsDetalhe);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(100);
    binder().bindNumber(edit, QString::fromUtf8(field), decimals);
    if (sufixo.isEmpty()) {
        addRow(label, edit);
        return edit;
    }
    auto *linha = new QWidget(tbsDetalhe);
    auto *h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit);
    h->addWidget(new QLabel(sufixo, linha));
    h->addStretch();
    addRow(label, linha);
    return edit;
}

void TfrmParametrosBoleto::FormShow()
{
    CarregaLookups();
    TfrmRegistroComercial::FormShow();
}

void TfrmParametrosBoleto::CarregaLookups()
{
    db::Database &db = conexao();
    fillCombo(dblcbCondPagto, CondicoesPagtoParametro(db, empresa()));
    fillCombo(dblcbFilial, FiliaisParametro(db, empresa()));
    fillCombo(dblcbBanco, BancosParametro(db, empresa()));
    fillCombo(dblcbCarteira, CarteirasParametro(db, empresa()));
    binder().load();
}

QString TfrmParametrosBoleto::valorCombo(QComboBox *combo, const char *field)
{
    if (combo->currentIndex() >= 0)
        return combo->currentData().toString().trimmed();
    const db::Dataset &rows = registros();
    return rows.Active() && !rows.IsEmpty()
               ? rows.FieldByName(QString::fromUtf8(field)).AsString().trimmed()
               : QString();
}

void TfrmParametrosBoleto::dblcbBancoEnter()
{
    if (semFiltro_)
        return;
    fillCombo(dblcbBanco, BancosParametro(conexao(), empresa(),
                                          valorCombo(dblcbCarteira, "COD_CAR")));
    binder().load();
}

void TfrmParametrosBoleto::dblcbCarteiraEnter()
{
    if (semFiltro_)
        return;
    fillCombo(dblcbCarteira, CarteirasParametro(conexao(), empresa(),
                                                valorCombo(dblcbBanco, "COD_BAN")));
    binder().load();
}

void TfrmParametrosBoleto::dblcbLookupExit()
{
    semFiltro_ = false;
}

void TfrmParametrosBoleto::btnLimparFiltrosClick()
{
    fillCombo(dblcbBanco, BancosParametro(conexao(), empresa()));
    fillCombo(dblcbCarteira, CarteirasParametro(conexao(), empresa()));
    binder().load();
    semFiltro_ = true;
}

bool TfrmParametrosBoleto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dblcbBanco || watched == dblcbCarteira) {
        if (event->type() == QEvent::FocusIn)
            guardedCall([this, watched] {
                if (watched == dblcbBanco)
                    dblcbBancoEnter();
                else
                    dblcbCarteiraEnter();
            });
        else if (event->type() == QEvent::FocusOut)
            dblcbLookupExit();
    }
    return TfrmRegistroComercial::eventFilter(watched, event);
}

void TfrmParametrosBoleto::novoRegistro()
{
    registros().FieldByName(u"PARCELA_CUSTO"_s).SetValue(1);
    cbbTipo->setCurrentIndex(-1);
    dblcbCondPagto->setFocus();
}

commercial::Recusa TfrmParametrosBoleto::verificaGravacao()
{
    const db::Dataset &rows = registros();
    const auto campo = [&rows](const char *nome) -> const db::Field & {
        return rows.FieldByName(QString::fromUtf8(nome));
    };
    for (const char *nome : {"COD_PAGTO", "COD_FIL", "TIPO"})
        if (campo(nome).IsNull() || campo(nome).AsString().trimmed().isEmpty())
            return {}; // the required-field check speaks first
    const ChaveParametroBoleto chave{campo("COD_PAGTO").AsInteger(), campo("COD_FIL").AsInteger(),
                                     campo("TIPO").AsString().trimmed()};
    std::optional<ChaveParametroBoleto> propria;
    // An edit may keep its own key, never take another row's (invoicing reads one row).
    if (rows.State() == db::DatasetState::Edit)
        propria = ChaveParametroBoleto{campo("COD_PAGTO").OldValue().toInt(),
                                       campo("COD_FIL").OldValue().toInt(),
                                       campo("TIPO").OldValue().toString().trimmed()};
    if (ExisteParametroBoleto(conexao(), empresa(), chave, propria))
        return {u"Existe um parâmetro de boleto cadastrado com essas informações!"_s, {}, u"I"_s};
    return {};
}

void TfrmParametrosBoleto::actSalvarExecute()
{
    if (!editando())
        return;
    const int linha = registros().RecNo();
    TfrmRegistroComercial::actSalvarExecute();
    if (editando())
        return;
    // The list shows the names of the new values on the row the user was on.
    registros().Close();
    registros().Open();
    if (linha > 0 && registros().RecordCount() > 0)
        registros().SetRecNo(qMin(linha, registros().RecordCount()));
    CarregaLookups();
    cbbTipo->setCurrentIndex(cbbTipo->findData(registros().FieldByName(u"TIPO"_s).AsString()));
}

void TfrmParametrosBoleto::antesDeGravar(bool inserindo)
{
    imagemAnterior_.clear();
    if (!inserindo)
        app::MontaImagemRegistro(registros(), u"OV"_s, imagemAnterior_);
}

void TfrmParametrosBoleto::depoisDeGravar(bool inserindo)
{
    if (inserindo)
        return;
    QString atual;
    app::MontaImagemRegistro(registros(), u"VA"_s, atual);
    gravaAuditoria(u"SALVAR"_s, imagemAnterior_, atual);
}

void TfrmParametrosBoleto::antesDeExcluir()
{
    app::MontaImagemRegistro(registros(), u"VA"_s, imagemExcluida_);
}

void TfrmParametrosBoleto::aoExcluir()
{
    gravaAuditoria(u"EXCLUIR"_s, QString(), imagemExcluida_);
}

void TfrmParametrosBoleto::gravaAuditoria(const QString &acao, const QString &anterior,
                                          const QString &atual)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaLogTabela(conexao(), u"UF_frmParametrosBoleto"_s, tabela, user.name, acao,
                        conexao().serverDateTime(), anterior, atual);
}

} // namespace tarvo::collection
