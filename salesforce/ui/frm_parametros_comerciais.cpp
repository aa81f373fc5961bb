#include "salesforce/ui/frm_parametros_comerciais.h"

#include "framework/core/format_float.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pdas_config.h"
#include "salesforce/regras_alertas.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QComboBox *lookup(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(280);
    return c;
}

QLineEdit *edicao(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMinimumWidth(largura);
    return e;
}

} // namespace

// ---- Customer blocking parameters

TfrmParamBloqClientes::TfrmParamBloqClientes(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmParamBloqClientes"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemParamBloqClientes);
    lista_.setName(u"adodtsParamBloqClientes"_s);
    setDataset(&lista_);
    model()->setColumns({{u"COD_STATUS_INTEGRACAO"_s, u"Cód. Bloqueio"_s},
                         {u"DESCRICAO_STATUS"_s, u"Descrição"_s},
                         {u"ACAO"_s, u"Ação"_s}});
    montaOpcoes({u"Código"_s, u"Descrição"_s, u"Ação"_s});
    montaDetalhe();
    rebindAction(actNovo, &TfrmParamBloqClientes::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamBloqClientes::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamBloqClientes::actSalvarExecute);
    rebindAction(actExcluir, &TfrmParamBloqClientes::actExcluirExecute);
}

TfrmParamBloqClientes::~TfrmParamBloqClientes()
{
    setDataset(nullptr);
}

QString TfrmParamBloqClientes::Caption()
{
    return u":: Parametrização Bloqueio de Clientes ::"_s;
}

void TfrmParamBloqClientes::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    dbeCodigo = edicao(tbsDetalhe, "dbeCodigo", 120);
    dbeCodigo->setMaximumWidth(140);
    dbeDescricao = edicao(tbsDetalhe, "dbeDescricao", 420);
    cbbAcao = new QComboBox(tbsDetalhe);
    cbbAcao->setObjectName(u"cbbAcao"_s);
    QList<QPair<QVariant, QString>> acoes;
    for (const QString &a : AcoesBloqueio())
        acoes.append({a.left(1), a});
    preencheLookup(cbbAcao, acoes);
    campos->addRow(u"Código do Bloqueio"_s, dbeCodigo);
    campos->addRow(u"Descrição"_s, dbeDescricao);
    campos->addRow(u"Ação de Bloqueio"_s, cbbAcao);
    layout->addLayout(campos);
    auto *carimbos = new QHBoxLayout;
    const auto grupo = [this, carimbos](const QString &titulo, QLineEdit *&data,
                                        QLineEdit *&usuario, QLineEdit *&nome, const char *prefixo) {
        auto *g = new QGroupBox(titulo, tbsDetalhe);
        auto *f = new QFormLayout(g);
        const QString p = QString::fromLatin1(prefixo);
        data = edicao(g, (p + u"Data"_s).toLatin1().constData(), 150);
        usuario = edicao(g, (p + u"Usuario"_s).toLatin1().constData(), 60);
        nome = edicao(g, (p + u"Nome"_s).toLatin1().constData(), 200);
        f->addRow(u"Data"_s, data);
        auto *u = new QHBoxLayout;
        u->addWidget(usuario);
        u->addWidget(nome, 1);
        f->addRow(u"Usuário"_s, u);
        carimbos->addWidget(g);
    };
    grupo(u"Cadastro"_s, dbeCadastroData, dbeCadastroUsuario, dbeCadastroNome, "dbeCadastro");
    grupo(u"Alteração"_s, dbeAlteracaoData, dbeAlteracaoUsuario, dbeAlteracaoNome,
          "dbeAlteracao");
    layout->addLayout(carimbos);
    layout->addStretch(1);
    binder_ = new ui::DatasetEditorBinder(lista_, this);
    binder_->bindText(dbeCodigo, u"COD_STATUS_INTEGRACAO"_s, true);
    binder_->bindText(dbeDescricao, u"DESCRICAO_STATUS"_s, true);
    binder_->bindCombo(cbbAcao, u"ACAO"_s);
    binder_->bindDisplay(dbeCadastroData, u"CADASTRO_DATA"_s);
    binder_->bindDisplay(dbeCadastroUsuario, u"CADASTRO_COD_USER"_s);
    binder_->bindDisplay(dbeCadastroNome, u"CADASTRO_NOME_USER"_s);
    binder_->bindDisplay(dbeAlteracaoData, u"ALTERACAO_DATA"_s);
    binder_->bindDisplay(dbeAlteracaoUsuario, u"ALTERACAO_COD_USER"_s);
    binder_->bindDisplay(dbeAlteracaoNome, u"ALTERACAO_NOME_USER"_s);
}

void TfrmParamBloqClientes::FormShow()
{
    TfrmCadastroComercial::FormShow();
    // The current company's rows (those of its handheld configuration).
    pesquisaCom({.todos = true});
    edtTxtPesquisa->setFocus();
}

void TfrmParamBloqClientes::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaBloqueiosCliente(lista_, p);
    binder_->load();
}

QWidget *TfrmParamBloqClientes::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

void TfrmParamBloqClientes::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (browseMode())
        return;
    binder_->setLocked(u"COD_STATUS_INTEGRACAO"_s, false);
    lista_.FieldByName(u"ACAO"_s).SetValue(u"A"_s);
    binder_->load();
    binder_->updateEditable();
    dbeCodigo->setFocus();
}

void TfrmParamBloqClientes::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    binder_->setLocked(u"COD_STATUS_INTEGRACAO"_s, true);
    binder_->updateEditable();
    dbeDescricao->setFocus();
}

void TfrmParamBloqClientes::actSalvarExecute()
{
    if (!editando())
        return;
    BloqueioCliente b;
    b.COD_STATUS = inserindo() ? 0 : lista_.FieldByName(u"COD_STATUS"_s).AsInteger();
    b.COD_STATUS_INTEGRACAO = lista_.FieldByName(u"COD_STATUS_INTEGRACAO"_s).AsString();
    b.DESCRICAO_STATUS = lista_.FieldByName(u"DESCRICAO_STATUS"_s).AsString();
    b.ACAO = lista_.FieldByName(u"ACAO"_s).AsString();
    const ResultadoComercial r = GravaBloqueioCliente(conexao(), b);
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    concluiGravacao(u"COD_STATUS"_s, {r.id});
}

void TfrmParamBloqClientes::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    ExcluiBloqueioCliente(conexao(), lista_.FieldByName(u"COD_STATUS"_s).AsInteger());
    concluiExclusao();
}

// ---- Order profiles

TfrmPerfilPedido::TfrmPerfilPedido(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPerfilPedido"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemPerfilPedido);
    lista_.setName(u"adodtsPerfilPedido"_s);
    setDataset(&lista_);
    model()->setColumns({{u"COD_DIV_INTEGRACAO"_s, u"Centro"_s},
                         {u"COD_CANAL"_s, u"Canal"_s},
                         {u"APELIDO"_s, u"Tipo Movto"_s},
                         {u"COD_FORMA_PAGTO_INTEGRACAO"_s, u"Cód. Forma"_s},
                         {u"DESCRICAO"_s, u"Forma Pagamento"_s}});
    montaOpcoes({u"Filial"_s, u"Canal"_s, u"Tipo de Movimento"_s, u"Cód. Forma Pagto"_s});
    montaDetalhe();
    rebindAction(actSalvar, &TfrmPerfilPedido::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPerfilPedido::actExcluirExecute);
}

TfrmPerfilPedido::~TfrmPerfilPedido()
{
    setDataset(nullptr);
}

QString TfrmPerfilPedido::Caption()
{
    return u":: Perfil Pedido ::"_s;
}

void TfrmPerfilPedido::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    const auto grupo = [this, grade](const QString &titulo, QComboBox *&c, const char *nome,
                                     int linha, int coluna) {
        auto *g = new QGroupBox(titulo, tbsDetalhe);
        auto *l = new QHBoxLayout(g);
        c = lookup(g, nome);
        l->addWidget(c, 1);
        grade->addWidget(g, linha, coluna);
    };
    grupo(u"Centro Padrão (Filial)"_s, lckFilial, "lckFilial", 0, 0);
    grupo(u"Forma de Pagamento"_s, lckFormaPagto, "lckFormaPagto", 0, 1);
    grupo(u"Canal Distribuição"_s, lckCanal, "lckCanal", 1, 0);
    grupo(u"Tipo de Movimento"_s, lckTipoMovto, "lckTipoMovto", 1, 1);
    layout->addLayout(grade);
    layout->addStretch(1);
    binder_ = new ui::DatasetEditorBinder(lista_, this);
    binder_->bindCombo(lckFilial, u"COD_DIV"_s);
    binder_->bindCombo(lckFormaPagto, u"COD_FORMA_PAGTO"_s);
    binder_->bindCombo(lckCanal, u"COD_CANAL"_s);
    binder_->bindCombo(lckTipoMovto, u"COD_TIPOMOVTO"_s);
}

void TfrmPerfilPedido::abreLookups()
{
    db::Database &db = conexao();
    const QVariantList empresa{db::currentCompany()};
    preencheLookup(lckFilial,
                   itensDaConsulta(db, u"SELECT COD_DIV, COD_DIV_INTEGRACAO, RAZAO_SOCIAL FROM"
                                       " TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                                   empresa));
    QList<QPair<QVariant, QString>> formas;
    for (const auto &[codigo, texto] : FormasPagtoPerfil(db))
        formas.append({codigo, texto});
    preencheLookup(lckFormaPagto, formas);
    preencheLookup(lckCanal, itensDaConsulta(db, u"SELECT COD_CANAL, COD_CANAL, DESCRICAO FROM"
                                                 " VD_CANALDISTRIB WHERE COD_EMP = ?"
                                                 " ORDER BY COD_CANAL"_s,
                                             empresa));
    preencheLookup(lckTipoMovto,
                   itensDaConsulta(db, u"SELECT COD_TIPO_OP, APELIDO, DESCRICAO FROM"
                                       " VD_TIPOMOVTO WHERE COD_EMP = ? ORDER BY APELIDO"_s,
                                   empresa));
}

void TfrmPerfilPedido::FormShow()
{
    TfrmCadastroComercial::FormShow();
    abreLookups();
    Pesquisar();
}

void TfrmPerfilPedido::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaPerfisPedido(lista_, p);
    binder_->load();
}

QWidget *TfrmPerfilPedido::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

void TfrmPerfilPedido::actSalvarExecute()
{
    if (!editando())
        return;
    const auto inteiro = [this](const char *nome) -> std::optional<int> {
        const db::Field &f = lista_.FieldByName(QString::fromLatin1(nome));
        return f.IsNull() ? std::nullopt : std::optional<int>(f.AsInteger());
    };
    PerfilPedido p;
    p.COD_PERFIL = inserindo() ? 0 : lista_.FieldByName(u"COD_PERFIL"_s).AsInteger();
    p.COD_DIV = inteiro("COD_DIV");
    p.COD_CANAL = lista_.FieldByName(u"COD_CANAL"_s).AsString();
    p.COD_TIPOMOVTO = inteiro("COD_TIPOMOVTO");
    p.COD_FORMA_PAGTO = inteiro("COD_FORMA_PAGTO");
    const ResultadoComercial r = GravaPerfilPedido(conexao(), p);
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    concluiGravacao(u"COD_PERFIL"_s, {r.id});
}

void TfrmPerfilPedido::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    ExcluiPerfilPedido(conexao(), lista_.FieldByName(u"COD_PERFIL"_s).AsInteger());
    concluiExclusao();
}

// ---- Payment terms and characteristics

TfrmPrazos::TfrmPrazos(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPrazos"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemPrazos);
    using T = db::FieldType;
    lista_.setName(u"adodtsPrazos"_s);
    lista_.addField(u"COD_INTERVALO"_s, T::Integer).SetVisible(false);
    lista_.addField(u"TIPODOCTO"_s, T::String, db::FieldKind::Data, 100)
        .SetDisplayLabel(u"Tipo Docto"_s);
    lista_.addField(u"COD_TIPODOCTO_INTEGRACAO"_s, T::String, db::FieldKind::Data, 10)
        .SetVisible(false);
    for (const auto &[campo, titulo] :
         {std::pair{"VALORINICIAL", "Vr.Inicial"}, std::pair{"VALORFINAL", "Vr.Final"}}) {
        db::Field &f = lista_.addField(QString::fromLatin1(campo), T::Numeric,
                                       db::FieldKind::Data, 0, 2);
        f.SetDisplayLabel(QString::fromLatin1(titulo));
        f.SetDisplayFormat(u"#,##0.00"_s);
    }
    lista_.addField(u"PRAZOPAGAMENTO"_s, T::String, db::FieldKind::Data, 100)
        .SetDisplayLabel(u"Prazo"_s);
    lista_.addField(u"COD_PRAZOPAGAMENTO_INTEGRACAO"_s, T::String, db::FieldKind::Data, 10)
        .SetVisible(false);
    db::Field &desconto =
        lista_.addField(u"PERCDESCONTO"_s, T::Numeric, db::FieldKind::Data, 0, 2);
    desconto.SetDisplayLabel(u"Perc.Desconto"_s);
    desconto.SetDisplayFormat(u"#,##0.00"_s);
    lista_.addField(u"CODIGOINTEGRACAORY"_s, T::String, db::FieldKind::Data, 20)
        .SetVisible(false);
    setDataset(&lista_);
    montaOpcoes({u"Tipo Documento"_s, u"Prazo"_s, u"Vr.Inicial"_s, u"Vr.Final"_s});
    montaDetalhe();
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe)
            mostraAtual();
    });
    rebindAction(actNovo, &TfrmPrazos::actNovoExecute);
    rebindAction(actAlterar, &TfrmPrazos::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPrazos::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPrazos::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPrazos::actExcluirExecute);
}

TfrmPrazos::~TfrmPrazos()
{
    setDataset(nullptr);
}

QString TfrmPrazos::Caption()
{
    return u":: Prazos e Características ::"_s;
}

void TfrmPrazos::montaDetalhe()
{
    auto *layout = new QFormLayout(tbsDetalhe);
    lckTipoDocto = lookup(tbsDetalhe, "lckTipoDocto");
    lckPrazo = lookup(tbsDetalhe, "lckPrazo");
    const auto valor = [this](const char *nome) {
        QLineEdit *e = edicao(tbsDetalhe, nome, 120);
        e->setMaximumWidth(140);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"-?[0-9.,]{0,16}"_s), e));
        return e;
    };
    edtValorInicial = valor("edtValorInicial");
    edtValorFinal = valor("edtValorFinal");
    edtPercDesconto = valor("edtPercDesconto");
    layout->addRow(u"Tipo Documento"_s, lckTipoDocto);
    layout->addRow(u"Prazo Pagamento"_s, lckPrazo);
    layout->addRow(u"Valor Inicial"_s, edtValorInicial);
    layout->addRow(u"Valor Final"_s, edtValorFinal);
    layout->addRow(u"Perc. Desconto"_s, edtPercDesconto);
    habilita(false);
}

void TfrmPrazos::FormShow()
{
    TfrmCadastroComercial::FormShow();
    edtTxtPesquisa->setFocus();
    pesquisaCom({.todos = true});
    db::Database &db = conexao();
    const QVariantList empresa{db::currentCompany()};
    // Keyed by the description, which the row keeps.
    preencheLookup(lckTipoDocto,
                   itensDaConsulta(db, u"SELECT DESCRICAO, DESCRICAO, CAST(COD_FPG AS"
                                       " VARCHAR(10)) FROM PV_FPG WHERE COD_EMP = ?"
                                       " ORDER BY DESCRICAO"_s,
                                   empresa));
    preencheLookup(lckPrazo, itensDaConsulta(db, u"SELECT DESCRICAO, DESCRICAO, CAST(COD_PAGTO"
                                                 " AS VARCHAR(10)) FROM TCPG WHERE COD_EMP = ?"
                                                 " ORDER BY DESCRICAO"_s,
                                             empresa));
    rdbOpc1->setChecked(true);
}

void TfrmPrazos::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaPrazosPagamento(lista_, p);
}

void TfrmPrazos::opcaoMudou()
{
    pesquisaCom({.opcao = opcao(), .todos = true});
}

void TfrmPrazos::todosRegistrosMudou()
{
    pesquisaCom({.opcao = opcao(), .todos = true});
}

QWidget *TfrmPrazos::controlForField(const QString &fieldName) const
{
    const QHash<QString, QWidget *> controles{{u"VALORINICIAL"_s, edtValorInicial},
                                              {u"VALORFINAL"_s, edtValorFinal},
                                              {u"PRAZOPAGAMENTO"_s, lckPrazo}};
    return controles.value(fieldName);
}

void TfrmPrazos::habilita(bool edicao)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lckTipoDocto, lckPrazo, edtValorInicial,
                                                        edtValorFinal, edtPercDesconto})
        w->setEnabled(edicao);
}

void TfrmPrazos::mostraAtual()
{
    const bool vazio = !lista_.Active() || lista_.IsEmpty() || inserindo();
    const auto texto = [this, vazio](const char *campo) {
        const db::Field &f = lista_.FieldByName(QString::fromLatin1(campo));
        return vazio || f.IsNull() ? QString() : formatFloat(f.AsFloat(), 2);
    };
    const auto escolhe = [this, vazio](QComboBox *c, const char *campo) {
        c->setCurrentIndex(
            vazio ? -1 : c->findData(lista_.FieldByName(QString::fromLatin1(campo)).AsString()));
    };
    escolhe(lckTipoDocto, "TIPODOCTO");
    escolhe(lckPrazo, "PRAZOPAGAMENTO");
    edtValorInicial->setText(texto("VALORINICIAL"));
    edtValorFinal->setText(texto("VALORFINAL"));
    edtPercDesconto->setText(texto("PERCDESCONTO"));
}

void TfrmPrazos::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (browseMode())
        return;
    mostraAtual();
    habilita(true);
    lckTipoDocto->setFocus();
}

void TfrmPrazos::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    mostraAtual();
    habilita(true);
}

void TfrmPrazos::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    habilita(false);
}

void TfrmPrazos::actSalvarExecute()
{
    if (!editando())
        return;
    PrazoPagamento p;
    p.COD_INTERVALO = inserindo() ? 0 : lista_.FieldByName(u"COD_INTERVALO"_s).AsInteger();
    // The lookups show the description and hold the code beside it.
    const auto codigo = [](const QComboBox *c) {
        return c->currentIndex() < 0 ? QString() : c->currentText().section(u" - "_s, -1);
    };
    p.TIPODOCTO = lckTipoDocto->currentIndex() < 0 ? QString() : lckTipoDocto->currentData().toString();
    p.COD_TIPODOCTO_INTEGRACAO = codigo(lckTipoDocto);
    p.PRAZOPAGAMENTO = lckPrazo->currentIndex() < 0 ? QString() : lckPrazo->currentData().toString();
    p.COD_PRAZOPAGAMENTO_INTEGRACAO = codigo(lckPrazo);
    p.VALORINICIAL = edtValorInicial->text();
    p.VALORFINAL = edtValorFinal->text();
    p.PERCDESCONTO = edtPercDesconto->text();
    const ResultadoComercial r = GravaPrazoPagamento(conexao(), p);
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    concluiGravacao(u"COD_INTERVALO"_s, {r.id});
    habilita(false);
}

void TfrmPrazos::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    ExcluiPrazoPagamento(conexao(), lista_.FieldByName(u"COD_INTERVALO"_s).AsInteger());
    concluiExclusao();
}

} // namespace tarvo::salesforce
