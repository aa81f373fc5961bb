#include "sales/ui/frm_cliente_cadastro.h"
#include "sales/ui/frm_cliente_cadastro_shared.h"

#include "framework/app/address_lookups.h"
#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/coordenadas_cliente.h"
#include "sales/mix_ideal_cliente.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/planilhas_cliente.h"
#include "sales/regras_cliente.h"
#include "sales/ui/janelas_cliente_pedido.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;
using namespace cliente_ui;

namespace {

struct Coluna {
    const char *campo;
    const char *titulo;
};
// The list grid's columns, with their titles.
const Coluna colunasLista[] = {
    {"COD_CLI", "Código"},
    {"NOME_FANTASIA", "Nome Fantasia"},
    {"RAZAO_SOCIAL", "Razão Social"},
    {"DESC_CIDADE", "Cidade"},
    {"IE", "IE"},
    {"CNPJ", "CNPJ"},
    {"RG", "RG"},
    {"UF", "Estado"},
    {"ENDERECO", "Endereço"},
    {"NUMERO", "Número"},
    {"TELEFONES", "Telefone"},
    {"CELULAR", "Celular"},
    {"EMAIL", "E-mail"},
    {"BAIRRO", "Bairro"},
    {"SITE", "Contato"},
    {"DESC_VEND", "Vendedor"},
    {"DESC_CPG", "Cond.Pagto."},
    {"DESC_ATIV", "Atividade"},
    {"DESC_ITN", "Itinerário"},
    {"DESC_CLASS", "Classificação"},
    {"COD_LSTPRC", "Lista de Preço"},
    {"ATIVO", "Ativo"},
    {"CLIQTDTITABEBLQ", "Qtd. Tit. Abertos"},
    {"CLIQTDTITVCDBLQ", "Qtd. Tit. Vencidos"},
    {"CLIDATVLDLIMCRD", "Data Val. Limite"},
    {"CLIVLRLIMCRD", "Valor do Limite"},
    {"COD_INTCTB", "Cód. Int. Contábil"},
    {"LATITUDE", "Latitude"},
    {"LONGITUDE", "Longitude"},
};

const char *const sqlLista =
    "SELECT C.*, TRIM(CI.DESCRICAO) AS DESC_CIDADE, TRIM(P.DESCRICAO) AS DESC_CPG,"
    " TRIM(V.NOME) AS DESC_VEND, A.DESCRICAO AS DESC_ATIV, I.ITNDES AS DESC_ITN,"
    " CL.DESCRICAO AS DESC_CLASS FROM TCLIENTES C"
    " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
    " LEFT JOIN TCPG P ON P.COD_EMP = C.COD_EMP AND P.COD_PAGTO = C.CPG"
    " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
    " LEFT JOIN TATIVIDADES A ON A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"
    " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.ITNCOD"
    " LEFT JOIN VD_CLASSCLI CL ON CL.COD_EMP = C.COD_EMP AND CL.COD_CLASS = C.COD_CLASS"
    " WHERE C.COD_EMP = ?";

QString escolhePlanilha()
{
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Salvar;
    pedido.titulo = u"Exportar"_s;
    pedido.filtro = u"Planilhas (*.xlsx)"_s;
    pedido.sufixoPadrao = u"xlsx"_s;
    return ui::EscolheArquivo(pedido);
}

} // namespace

TfrmClienteCadastro::TfrmClienteCadastro(QWidget *parent)
    : TfrmClienteCadastro(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmClienteCadastro::TfrmClienteCadastro(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsClientes(db), db_(db)
{
    setObjectName(u"TfrmCliente"_s);
    setWindowTitle(u":: Clientes ::"_s);
    setRoutine(u"Principal"_s, 1, 6);
    adodtsClientes.setName(u"adodtsClientes"_s);
    // Edits of the joined row go to TCLIENTES alone.
    adodtsClientes.setUpdateTable(u"TCLIENTES"_s);
    adodtsClientes.AfterOpen = [](db::Dataset &d) {
        // One reset of the grid for all the fields, not one for each field shown or hidden.
        d.DisableControls();
        const auto oneReset = qScopeGuard([&] { d.EnableControls(); });
        for (int i = 0; i < d.FieldCount(); ++i)
            d.Fields(i).SetVisible(false);
        for (const Coluna &c : colunasLista)
            if (db::Field *f = d.FindField(QString::fromLatin1(c.campo))) {
                f->SetVisible(true);
                f->SetDisplayLabel(QString::fromUtf8(c.titulo));
            }
    };
    adodtsClientes.AfterScroll = [this](db::Dataset &) {
        if (!emEdicao())
            carregaLados();
    };
    setDataset(&adodtsClientes);
    edtUniqueTable->setText(u"TCLIENTES"_s);
    ckbSYSFechaDataSet->setChecked(true);
    // The list's columns in their own order, not in the order of the table's columns.
    if (auto *model = qobject_cast<db::DatasetModel *>(dbGridMain->model())) {
        QList<db::DatasetModel::Column> colunas;
        for (const Coluna &c : colunasLista)
            colunas.append({QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo)});
        model->setColumns(colunas);
    }
    PintaInativos(dbGridMain, adodtsClientes);
    rdbOpc1->setText(u"Nome Fantasia"_s);
    rdbOpc2->setText(u"Razão Social"_s);
    rdbOpc3->setText(u"CNPJ"_s);
    auto *rdbOpc4 = new QRadioButton(u"Código"_s, pnlPesquisa);
    rdbOpc4->setObjectName(u"rdbOpc4"_s);
    if (auto *row = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout()))
        row->insertWidget(row->indexOf(rdbOpc3) + 1, rdbOpc4);
    // CNPJ and code are searched by their digits; choosing an option moves to the search text.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4}) {
        connect(opcao, &QRadioButton::toggled, this, [this, rdbOpc4, digitos] {
            edtTxtPesquisa->setValidator(rdbOpc3->isChecked() || rdbOpc4->isChecked() ? digitos
                                                                                      : nullptr);
        });
        connect(opcao, &QRadioButton::clicked, edtTxtPesquisa,
                [this] { edtTxtPesquisa->setFocus(); });
    }
    rdbOpc1->setChecked(true);
    ckbPorSemelhanca->setChecked(true);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this,
            [this](bool on) { ui::guarded([this, on] { abreLista(on); }); });
    build();
    rebindAction(actNovo, &TfrmClienteCadastro::actNovoExecute);
    rebindAction(actAlterar, &TfrmClienteCadastro::actAlterarExecute);
    rebindAction(actSalvar, &TfrmClienteCadastro::actSalvarExecute);
    rebindAction(actCancelar, &TfrmClienteCadastro::actCancelarExecute);
    rebindAction(actExcluir, &TfrmClienteCadastro::actExcluirExecute);
    disconnect(dbGridMain, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(dbGridMain, &QAbstractItemView::doubleClicked, this,
            [this] { ui::guarded([this] { dbGridMainDblClick(); }); });
}

TfrmClienteCadastro::~TfrmClienteCadastro() = default;

bool TfrmClienteCadastro::emEdicao() const
{
    return adodtsClientes.State() == db::DatasetState::Edit ||
           adodtsClientes.State() == db::DatasetState::Insert;
}

void TfrmClienteCadastro::MontaMixIdeal()
{
    trvMixIdeal->clear();
    if (!adodtsClientes.Active() || adodtsClientes.IsEmpty())
        return;
    db::RowSet linhas;
    try {
        linhas = PRC_ERP_MIXIDEAL_TREEVIEW_CLIENTES(
                     db_, empresa(), adodtsClientes.FieldByName(u"COD_CLI"_s).Value().toInt(),
                     adodtsClientes.FieldByName(u"ATIVIDADE"_s).Value().toInt())
                     .rows;
    } catch (const Error &e) {
        MensagemSistema(
            u"Não foi possível pesquisar os mixes ideais. Msg.original: "_s + e.message(), u"E"_s);
        return;
    }
    const std::function<void(QTreeWidgetItem *, const QList<NoMixIdeal> &)> poe =
        [this, &poe](QTreeWidgetItem *pai, const QList<NoMixIdeal> &nos) {
            for (const NoMixIdeal &n : nos) {
                auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(trvMixIdeal);
                item->setText(0, n.texto);
                poe(item, n.filhos);
            }
        };
    poe(nullptr, sales::MontaMixIdeal(linhas));
    trvMixIdeal->expandAll();
}

// --- List.

void TfrmClienteCadastro::abreLista(bool todos)
{
    if (emEdicao())
        return;
    QString sql = QString::fromLatin1(sqlLista);
    QVariantList params{empresa()};
    const QString busca = edtTxtPesquisa->text().trimmed();
    if (origem_ != Origem::Nenhuma) {
        // Opened by a register that made the customer: that customer alone.
        sql += u" AND C.COD_CLI = ?"_s;
        params << codCliente_;
    } else if (!todos && !busca.isEmpty()) {
        // The column comes from the fixed options; the typed text is a bound value.
        QString coluna = u"C.NOME_FANTASIA"_s;
        const auto *opc4 = pnlPesquisa->findChild<QRadioButton *>(u"rdbOpc4"_s);
        bool porCodigo = false;
        if (rdbOpc2->isChecked()) {
            coluna = u"C.RAZAO_SOCIAL"_s;
        } else if (rdbOpc3->isChecked()) {
            coluna = u"C.CNPJ"_s;
        } else if (opc4 && opc4->isChecked()) {
            coluna = u"CAST(C.COD_CLI AS VARCHAR(10))"_s;
            porCodigo = true;
        }
        if (porCodigo && !ckbPorSemelhanca->isChecked()) {
            // The customer by its key: a text that is not a code as its number writes it finds
            // nobody, as the comparison of texts did.
            bool numero = false;
            const int codigo = busca.toInt(&numero);
            sql += u" AND C.COD_CLI = ?"_s;
            params << (numero && QString::number(codigo) == busca
                           ? QVariant(codigo)
                           : QVariant(QMetaType(QMetaType::Int)));
        } else if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND "_s + coluna + db::likeOperator();
            params << db::likeContains(busca);
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << busca;
        }
    }
    adodtsClientes.Close();
    adodtsClientes.setSql(sql + u" ORDER BY C.COD_CLI, C.RAZAO_SOCIAL"_s);
    adodtsClientes.setParams(params);
    adodtsClientes.Open();
}

void TfrmClienteCadastro::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmClienteCadastro::FormShow()
{
    // Opened by a register on its customer: already in edit, the list is that customer.
    const bool abertura = origem_ != Origem::Nenhuma && emEdicao();
    if (!abertura)
        ui::TfrmTempManut::FormShow();
    try {
        if (db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                       " COD_USER = ?"_s,
                       {empresa(), contexto().user})
                .toInt() == 1)
            rdbOpc2->setChecked(true);
    } catch (const Error &) {
    }
    // The company's active fiscal laws are the choices of the law list.
    cbbLei_->clear();
    QSqlQuery leis = db_.exec(u"SELECT COD_LEI, DECRETO FROM NF_LEIS_FISCAIS WHERE COD_EMP = ? AND"
                              " ATIVO = 'S' ORDER BY COD_LEI"_s,
                              {empresa()});
    while (leis.next())
        cbbLei_->addItem(leis.value(0).toString() + u" - "_s + leis.value(1).toString().trimmed(),
                         leis.value(0));
    // A plain workstation setting, not a comparison with the maker's own installation id.
    const auto exibeId = registryRead(idInstalacaoSettingsKey(), u"ExibeIdInstalacao"_s);
    grpIdInstalacao->setVisible(exibeId && exibeId->toString().trimmed() == "S"_L1);
    // BUSCA_CEP 0 shows the CEP search; any other value hides it.
    const QVariant buscaCep =
        db_.scalar(u"SELECT BUSCA_CEP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {empresa()});
    btnBuscaCEP->setVisible(!buscaCep.isNull() && buscaCep.toInt() == 0);
    AplicaPermissaoRelacionamento();
    if (abertura) {
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        return;
    }
    abreLista(true);
}

QVariant TfrmClienteCadastro::filialPadrao() const
{
    return db_.scalar(u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s, {empresa()});
}

void TfrmClienteCadastro::AbreDoPreCadastro(int codOrigem, int codCliente, const Rotina &rotina,
                                            Desfazer desfazer)
{
    abre(Origem::PreCadastro, codOrigem, codCliente, rotina, std::move(desfazer));
}

void TfrmClienteCadastro::AbreDoClientePDV(int codOrigem, int codCliente, const Rotina &rotina,
                                           Desfazer desfazer)
{
    abre(Origem::ClientePDV, codOrigem, codCliente, rotina, std::move(desfazer));
}

void TfrmClienteCadastro::abre(Origem origem, int codOrigem, int codCliente, const Rotina &rotina,
                               Desfazer desfazer)
{
    if (emEdicao())
        adodtsClientes.Cancel();
    origem_ = origem;
    codOrigem_ = codOrigem;
    codCliente_ = codCliente;
    rotina_ = rotina;
    desfazer_ = std::move(desfazer);
    abreLista(false);
    if (adodtsClientes.IsEmpty())
        throw Error(u"Cliente %1 não encontrado."_s.arg(codCliente));
    actAlterarExecute();
    if (!emEdicao())
        throw Error(u"Cliente %1 não pode ser alterado."_s.arg(codCliente));
    if (const QVariant filial = filialPadrao(); !filial.isNull())
        adodtsClientes.FieldByName(u"FILGERNF"_s).SetValue(filial);
    binder_->load();
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
}

bool TfrmClienteCadastro::desfaz()
{
    if (!desfazer_)
        return true;
    Desfazer desfazer = std::move(desfazer_);
    desfazer_ = nullptr;
    if (emEdicao())
        adodtsClientes.Cancel();
    try {
        desfazer(db_);
    } catch (const Error &) {
        MensagemSistema(u"Falha ao inserir o pré-cliente no cadastro de clientes."_s, u"I"_s);
        return false;
    }
    return true;
}

void TfrmClienteCadastro::encerraAbertura()
{
    desfazer_ = nullptr;
    origem_ = Origem::Nenhuma;
    codOrigem_ = 0;
    codCliente_ = 0;
    rotina_ = {};
}

void TfrmClienteCadastro::AbreParaDevolucao(Escolha escolhido)
{
    escolhido_ = std::move(escolhido);
    // The first status panel, the one before the template's step panel.
    for (QLabel *panel : stbPrincipal->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (panel->objectName().isEmpty()) {
            panel->setText(u"Duplo clique para selecionar um cliente já cadastrado!"_s);
            break;
        }
}

bool TfrmClienteCadastro::devolveEscolhido(int codigo)
{
    if (!escolhido_)
        return false;
    Escolha escolhido = std::move(escolhido_);
    escolhido_ = nullptr;
    escolhido(codigo);
    close();
    return true;
}

void TfrmClienteCadastro::dbGridMainDblClick()
{
    if (escolhido_ && !emEdicao() && adodtsClientes.Active() && !adodtsClientes.IsEmpty()) {
        devolveEscolhido(adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger());
        return;
    }
    ui::TfrmTempManut::dbGridMainDblClick();
}

void TfrmClienteCadastro::changeEvent(QEvent *event)
{
    ui::TfrmTempManut::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guarded([this] { RecarregaListas(); });
}

void TfrmClienteCadastro::closeEvent(QCloseEvent *event)
{
    // Closing without saving is a cancel: what the opener created goes.
    if (desfazer_) {
        desfaz();
        encerraAbertura();
    }
    ui::TfrmTempManut::closeEvent(event);
}

QString TfrmClienteCadastro::idInstalacaoSettingsKey()
{
    return chaveSistemaTarvo() + u"\\CadastroClientes"_s;
}

void TfrmClienteCadastro::PesquisaRazaoSocial(const QString &razaoSocial)
{
    rdbOpc2->setChecked(true);
    ckbPorSemelhanca->setChecked(false);
    ckbTodosRegistros->setChecked(false);
    edtTxtPesquisa->setText(razaoSocial.trimmed());
    abreLista(false);
}

void TfrmClienteCadastro::PesquisaCodigo(int codigo)
{
    if (auto *opc4 = pnlPesquisa->findChild<QRadioButton *>(u"rdbOpc4"_s))
        opc4->setChecked(true);
    ckbPorSemelhanca->setChecked(false);
    ckbTodosRegistros->setChecked(false);
    edtTxtPesquisa->setText(QString::number(codigo));
    abreLista(false);
}

void TfrmClienteCadastro::AplicaPermissaoCredito()
{
    const ContextoCliente ctx = contexto();
    const bool acesso = PodeAcessarCreditoCliente(db_, ctx.company, ctx.user);
    creditoAlteravel_ = PodeAlterarCreditoCliente(db_, ctx.company, ctx.user);
    pgcCadastro->setTabEnabled(pgcCadastro->indexOf(tbsCredito_), acesso);
    btnConfiguracaoAvancada->setEnabled(acesso);
    for (const QString &coluna : ColunasCreditoCliente())
        binder_->setLocked(coluna, !creditoAlteravel_);
    btnLimparValidade_->setEnabled(creditoAlteravel_);
    binder_->updateEditable();
    dbedtValidade_->setReadOnly(!creditoAlteravel_);
}

void TfrmClienteCadastro::btnBuscaCEPClick()
{
    if (!emEdicao())
        return;
    QString rua;
    QString bairro;
    QString uf;
    int cidade = adodtsClientes.FieldByName(u"CIDADE"_s).AsInteger();
    if (!app::BuscaEnderecoPorCEP(db_, empresa(),
                                  adodtsClientes.FieldByName(u"CEP"_s).AsString().trimmed(), rua,
                                  bairro, uf, cidade))
        return;
    adodtsClientes.FieldByName(u"ENDERECO"_s).SetValue(rua);
    adodtsClientes.FieldByName(u"BAIRRO"_s).SetValue(bairro);
    adodtsClientes.FieldByName(u"UF"_s).SetValue(uf);
    adodtsClientes.FieldByName(u"CIDADE"_s).SetValue(cidade);
    binder_->load();
    pgcCadastro->setCurrentIndex(0);
    if (QWidget *w = binder_->editor(u"NUMERO"_s))
        w->setFocus();
}

QWidget *TfrmClienteCadastro::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

// --- Side lists.

void TfrmClienteCadastro::carregaLados()
{
    if (!emEdicao()) {
        const int codigo = adodtsClientes.Active() && !adodtsClientes.IsEmpty()
                               ? adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger()
                               : 0;
        enderecos_.clear();
        contatos_.clear();
        posts_.clear();
        leis_.clear();
        QSqlQuery e = db_.exec(
            u"SELECT COD_ENDERECO, APELIDO, TIPO, PADRAO, ATIVO, ENDERECO, NUMERO, COMPLEMENTO,"
            " BAIRRO, CEP, UF, COD_CID, TEMPO_SERVICO, HORARIO_ENTREGA_INI_1,"
            " HORARIO_ENTREGA_FIM_1, HORARIO_ENTREGA_INI_2, HORARIO_ENTREGA_FIM_2"
            " FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ? ORDER BY COD_ENDERECO"_s,
            {empresa(), codigo});
        while (e.next()) {
            EnderecoCliente x;
            x.codigo = e.value(0).toInt();
            x.apelido = e.value(1).toString();
            x.tipo = e.value(2).toString();
            x.padrao = e.value(3).toString();
            x.ativo = e.value(4).toString();
            x.endereco = e.value(5).toString();
            x.numero = e.value(6).toString();
            x.complemento = e.value(7).toString();
            x.bairro = e.value(8).toString();
            x.cep = e.value(9).toString();
            x.uf = e.value(10).toString();
            x.cidade = e.value(11).toInt();
            x.tempoServico = e.value(12);
            x.horarioIni1 = e.value(13).toString();
            x.horarioFim1 = e.value(14).toString();
            x.horarioIni2 = e.value(15).toString();
            x.horarioFim2 = e.value(16).toString();
            enderecos_ << x;
        }
        QSqlQuery c = db_.exec(u"SELECT COD_CONTATO, NOME, TELEFONE, EMAIL, COMERCIAL,"
                               " FINANCEIRO, FISCAL, LOGIN_PRESTASHOP, ID_REF, ID_LOJA FROM"
                               " TCLIENTES_CONTATOS_ADICIONAIS WHERE COD_EMP = ? AND COD_CLI = ?"
                               " ORDER BY COD_CONTATO"_s,
                               {empresa(), codigo});
        while (c.next())
            contatos_ << ContatoCliente{c.value(0),
                                        c.value(1).toString(),
                                        c.value(2).toString(),
                                        c.value(3).toString(),
                                        c.value(4).toString(),
                                        c.value(5).toString(),
                                        c.value(6).toString(),
                                        c.value(7).toString(),
                                        c.value(8).toInt(),
                                        c.value(9).toInt()};
        QSqlQuery p = db_.exec(u"SELECT USUARIO, DATAHORA, MSG, SISTEMA, NOME_USUARIO FROM"
                               " TCLIENTES_RELACIONAMENTO WHERE COD_EMP = ? AND COD_CLI = ?"
                               " ORDER BY DATAHORA DESC"_s,
                               {empresa(), codigo});
        while (p.next())
            posts_ << PostCliente{p.value(0).toInt(), db::toDateTime(p.value(1)),
                                  p.value(2).toString(), p.value(3), p.value(4).toString()};
        QSqlQuery l = db_.exec(u"SELECT COD_LEI FROM TCLIENTES_LEIS WHERE COD_EMP = ? AND"
                               " COD_CLI = ? ORDER BY COD_LEI"_s,
                               {empresa(), codigo});
        while (l.next())
            leis_ << l.value(0).toInt();
    }
    mostraEnderecos();
    mostraContatos();
    mostraPosts();
    grdLeis->setRowCount(0);
    for (const int lei : leis_) {
        const int row = grdLeis->rowCount();
        grdLeis->insertRow(row);
        QSqlQuery q = db_.exec(u"SELECT DECRETO, OBSERVACAO FROM NF_LEIS_FISCAIS WHERE"
                               " COD_EMP = ? AND COD_LEI = ?"_s,
                               {empresa(), lei});
        const bool achou = q.next();
        grdLeis->setItem(row, 0, celula(QString::number(lei), false));
        grdLeis->setItem(row, 1, celula(achou ? q.value(0).toString() : QString(), false));
        grdLeis->setItem(row, 2, celula(achou ? q.value(1).toString() : QString(), false));
    }
}

int TfrmClienteCadastro::enderecoAtual(QTableWidget *grid) const
{
    const int row = grid->currentRow();
    return row >= 0 ? textoDe(grid, row, 0).toInt() : 0;
}

void TfrmClienteCadastro::mostraEnderecos()
{
    for (QTableWidget *g : {grdEntrega, grdCobranca})
        g->setRowCount(0);
    QHash<int, QString> cidades;
    if (!enderecos_.isEmpty())
        for (const auto &[codigo, nome] : CidadesDaEmpresa(db_))
            cidades.insert(codigo, nome);
    for (const EnderecoCliente &e : std::as_const(enderecos_)) {
        QTableWidget *g = e.tipo == "C"_L1 ? grdCobranca : grdEntrega;
        const int row = g->rowCount();
        g->insertRow(row);
        // Addresses 1 and 2 follow the main address: only nickname, default and active change.
        const bool livre = e.codigo != 1 && e.codigo != 2;
        const QStringList textos{QString::number(e.codigo),
                                 e.apelido,
                                 e.endereco,
                                 e.numero,
                                 e.complemento,
                                 e.bairro,
                                 e.cep,
                                 cidades.value(e.cidade),
                                 e.uf};
        for (int i = 0; i < textos.size(); ++i) {
            QTableWidgetItem *item = celula(textos.at(i), i == 1 || (livre && i > 1));
            if (e.padrao == "S"_L1) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            if (i == 7)
                item->setData(Qt::UserRole, e.cidade);
            g->setItem(row, i, item);
        }
        g->setItem(row, 9, marca(e.padrao));
        g->setItem(row, 10, marca(e.ativo));
    }
}

void TfrmClienteCadastro::leEnderecos()
{
    for (QTableWidget *g : {grdEntrega, grdCobranca})
        for (int row = 0; row < g->rowCount(); ++row) {
            const int codigo = textoDe(g, row, 0).toInt();
            for (EnderecoCliente &e : enderecos_) {
                if (e.codigo != codigo)
                    continue;
                e.apelido = textoDe(g, row, 1).toUpper();
                if (codigo != 1 && codigo != 2) {
                    e.endereco = textoDe(g, row, 2).toUpper();
                    e.numero = textoDe(g, row, 3);
                    e.complemento = textoDe(g, row, 4).toUpper();
                    e.bairro = textoDe(g, row, 5).toUpper();
                    e.cep = textoDe(g, row, 6);
                    if (const QTableWidgetItem *cidade = g->item(row, 7))
                        e.cidade = cidade->data(Qt::UserRole).toInt();
                    e.uf = textoDe(g, row, 8).toUpper();
                }
                e.padrao = flag(g->item(row, 9));
                e.ativo = flag(g->item(row, 10));
            }
        }
}

void TfrmClienteCadastro::mostraContatos()
{
    grdContatos->setRowCount(0);
    // The web-shop columns show only when the shop logs customers in by reference.
    const bool loja = UtilizaReferenciaClientePrestaShop(db_, empresa());
    for (int col = 6; col <= 8; ++col)
        grdContatos->setColumnHidden(col, !loja);
    const QList<std::pair<int, QString>> lojas =
        loja && !contatos_.isEmpty() ? LojasPrestaShop(db_) : QList<std::pair<int, QString>>{};
    for (const ContatoCliente &c : std::as_const(contatos_)) {
        const int row = grdContatos->rowCount();
        grdContatos->insertRow(row);
        grdContatos->setItem(row, 0, celula(c.nome));
        grdContatos->setItem(row, 1, celula(c.telefone));
        grdContatos->setItem(row, 2, celula(c.email));
        grdContatos->setItem(row, 3, marca(c.comercial));
        grdContatos->setItem(row, 4, marca(c.financeiro));
        grdContatos->setItem(row, 5, marca(c.fiscal));
        grdContatos->setItem(row, 6, marca(c.loginPrestashop));
        grdContatos->setItem(row, 7, celula(c.idRef ? QString::number(c.idRef) : QString()));
        QString loja;
        if (c.idLoja)
            for (const auto &[id, nome] : lojas)
                if (id == c.idLoja)
                    loja = nome;
        QTableWidgetItem *celulaLoja = celula(loja);
        celulaLoja->setData(Qt::UserRole, c.idLoja);
        grdContatos->setItem(row, 8, celulaLoja);
    }
}

void TfrmClienteCadastro::leContatos()
{
    for (int row = 0; row < grdContatos->rowCount() && row < contatos_.size(); ++row) {
        ContatoCliente &c = contatos_[row];
        c.nome = textoDe(grdContatos, row, 0).toUpper();
        c.telefone = textoDe(grdContatos, row, 1).toUpper();
        c.email = textoDe(grdContatos, row, 2).toLower();
        c.comercial = flag(grdContatos->item(row, 3));
        c.financeiro = flag(grdContatos->item(row, 4));
        c.fiscal = flag(grdContatos->item(row, 5));
        c.loginPrestashop = flag(grdContatos->item(row, 6));
        c.idRef = textoDe(grdContatos, row, 7).toInt();
        if (const QTableWidgetItem *loja = grdContatos->item(row, 8))
            c.idLoja = loja->data(Qt::UserRole).toInt();
    }
}

void TfrmClienteCadastro::mostraPosts()
{
    QStringList partes;
    for (const PostCliente &p : std::as_const(posts_)) {
        QString autor;
        if (p.usuario <= 0)
            autor = p.nomeUsuario + u" - AFV"_s;
        else
            autor = db_.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                               " COD_USER = ?"_s,
                               {empresa(), p.usuario})
                        .toString()
                        .trimmed() +
                    u" - ERP"_s;
        partes << u"Criado por "_s + autor + u" em "_s +
                      p.dataHora.toString(u"dd/MM/yyyy HH:mm"_s) + u"\n"_s + p.mensagem;
    }
    mmPosts->setPlainText(partes.join(u'\n'));
}

void TfrmClienteCadastro::editando(bool sim)
{
    binder_->updateEditable();
    dbedtValidade_->setReadOnly(!(sim && creditoAlteravel_));
    mmNovoPost->setReadOnly(!(sim && podePostar_));
    actCoordenadas->setEnabled(!sim);
    actLimiteCredito->setEnabled(!sim);
    for (QTableWidget *g : {grdEntrega, grdCobranca, grdContatos})
        g->setEditTriggers(sim ? QAbstractItemView::AllEditTriggers
                               : QAbstractItemView::NoEditTriggers);
}

QVariantMap TfrmClienteCadastro::registro() const
{
    QVariantMap m;
    for (int i = 0; i < adodtsClientes.FieldCount(); ++i) {
        const db::Field &f = adodtsClientes.Fields(i);
        if (!f.FieldName().startsWith(u"DESC_"_s))
            m.insert(f.FieldName().toUpper(), f.Value());
    }
    return m;
}

ContextoCliente TfrmClienteCadastro::contexto() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ContextoCliente ctx;
    ctx.company = empresa();
    ctx.user = user.userCode;
    ctx.nome = user.name;
    ctx.apelido = user.nickname;
    ctx.agora = db_.serverDateTime();
    ctx.hoje = ctx.agora.date();
    try {
        app::RetornaIdAutenticacaoCliente(db_, ctx.company, ctx.idAutenticacao);
    } catch (const Error &) {
    }
    return ctx;
}

// --- Actions.

void TfrmClienteCadastro::actNovoExecute()
{
    if (emEdicao())
        return;
    AplicaPermissaoCredito();
    AplicaPermissaoRelacionamento();
    ui::TfrmTempManut::actNovoExecute();
    if (adodtsClientes.State() != db::DatasetState::Insert)
        return;
    const ContextoCliente ctx = contexto();
    const auto set = [this](const char *f, const QVariant &v) {
        if (db::Field *field = adodtsClientes.FindField(QString::fromLatin1(f)))
            field->SetValue(v);
    };
    set("COD_EMP", ctx.company);
    set("COD_CLI", 0);
    const QVariant limite = db_.scalar(u"SELECT PARVLRLIMCRDPDR FROM TPARAMETROS WHERE"
                                       " COD_EMP = ?"_s,
                                       {ctx.company});
    if (!limite.isNull() && limite.toDouble() != 0) {
        set("CLIVLRLIMCRD", limite);
        set("CLIDATVLDLIMCRD", ctx.hoje.addDays(365));
    }
    for (const char *f : {"CLIGERCR", "CLIGERVDA", "ATIVO", "FLAG", "EPP_ME", "CONTRIBUINTE_ICMS"})
        set(f, u"S"_s);
    for (const char *f :
         {"INF_DOC_RELACIONAL", "IMP_ETIQUETA_GS1_128", "INF_DOC_RELACIONAL_PERSONALIZADO", "MEI"})
        set(f, u"N"_s);
    set("PESSOA_FJ", u"F"_s);
    set("TIPO_VENDA", u"0"_s);
    set("DT_CADASTRO", ctx.hoje.toString(u"dd/MM/yyyy"_s));
    lembrado_ = CadastroCliente{};
    enderecos_.clear();
    contatos_.clear();
    posts_.clear();
    leis_.clear();
    carregaLados();
    binder_->load();
    editando(true);
    pgcCadastro->setTabVisible(pgcCadastro->indexOf(tbsMix_), false);
    pgcCadastro->setCurrentIndex(0);
}

void TfrmClienteCadastro::actAlterarExecute()
{
    if (emEdicao() || !adodtsClientes.Active() || adodtsClientes.IsEmpty())
        return;
    carregaLados();
    AplicaPermissaoCredito();
    AplicaPermissaoRelacionamento();
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsClientes.State() != db::DatasetState::Edit)
        return;
    lembrado_ = CadastroCliente{};
    lembrado_.novo = false;
    const QVariantMap r = registro();
    lembrado_.cnpjLembrado = r.value(u"CNPJ"_s).toString().trimmed();
    lembrado_.vendedorLembrado = r.value(u"VENDEDOR"_s).toInt();
    lembrado_.itinerarioLembrado = r.value(u"ITNCOD"_s);
    lembrado_.sequenciaLembrada = r.value(u"SEQ_ENTREGA"_s);
    lembrado_.itinerarioSecLembrado = r.value(u"ITNCOD_SEC"_s);
    lembrado_.sequenciaSecLembrada = r.value(u"SEQ_ENTREGA_SEC"_s);
    lembrado_.enderecoLembrado = TextoEnderecoCliente(r);
    editando(true);
    pgcCadastro->setCurrentIndex(0);
}

void TfrmClienteCadastro::actSalvarExecute()
{
    if (!emEdicao())
        return;
    if (desfazer_) {
        // The opener's routine is checked too: its user completes the customer here.
        const ContextoCliente ctx = contexto();
        app::exigeDireito(db_, ctx.company, ctx.user, rotina_.sistema, rotina_.menu, rotina_.item,
                          app::Direito::Alterar);
    }
    leEnderecos();
    leContatos();
    CadastroCliente c = lembrado_;
    c.novo = adodtsClientes.State() == db::DatasetState::Insert;
    c.cliente = registro();
    c.enderecos = enderecos_;
    c.contatos = contatos_;
    c.posts = posts_;
    c.leis = leis_;
    if (!c.novo) {
        app::MontaImagemRegistro(adodtsClientes, u"OV"_s, c.imagemAnterior);
        app::MontaImagemRegistro(adodtsClientes, u"VA"_s, c.imagemAtual);
    }
    ServidorGeolocalizacao servidor(false);
    const ResultadoGravacao r = GravaCadastroCliente(db_, c, contexto(), servidor.get());
    // What the checks set (person type, "ISENTO", sequences) shows either way.
    for (const char *f : {"PESSOA_FJ", "IE", "SEQ_ENTREGA", "SEQ_ENTREGA_SEC"})
        if (db::Field *field = adodtsClientes.FindField(QString::fromLatin1(f)))
            field->SetValue(c.cliente.value(QString::fromLatin1(f)));
    enderecos_ = c.enderecos;
    lembrado_.duplicadoAceito = c.duplicadoAceito;
    if (!r.gravado) {
        binder_->load();
        mostraEnderecos();
        if (r.recusa) {
            for (int i = 0; i < pgcCadastro->count(); ++i)
                if (pgcCadastro->tabText(i) == r.recusa->pagina)
                    pgcCadastro->setCurrentIndex(i);
            if (QWidget *w = binder_->editor(r.recusa->campo))
                w->setFocus();
        }
        return;
    }
    adodtsClientes.Cancel();
    lembrado_ = CadastroCliente{};
    if (origem_ != Origem::Nenhuma) {
        // Saved: the opener's customer stays, and the opener takes over again.
        encerraAbertura();
        SetBrowseMode(true);
        editando(false);
        close();
        return;
    }
    if (escolhido_) {
        SetBrowseMode(true);
        editando(false);
        devolveEscolhido(r.codigo);
        return;
    }
    abreLista(true);
    adodtsClientes.Locate(u"COD_CLI"_s, r.codigo);
    SetBrowseMode(true);
    editando(false);
    pgcCadastro->setTabVisible(pgcCadastro->indexOf(tbsMix_), true);
    carregaLados();
    binder_->load();
    setStatus(u"Gravado"_s);
}

void TfrmClienteCadastro::actCancelarExecute()
{
    if (!emEdicao())
        return;
    ui::TfrmTempManut::actCancelarExecute();
    lembrado_ = CadastroCliente{};
    editando(false);
    pgcCadastro->setTabVisible(pgcCadastro->indexOf(tbsMix_), true);
    if (origem_ != Origem::Nenhuma) {
        desfaz();
        encerraAbertura();
        close();
        return;
    }
    carregaLados();
}

void TfrmClienteCadastro::actExcluirExecute()
{
    if (emEdicao() || !adodtsClientes.Active() || adodtsClientes.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    QString imagem;
    app::MontaImagemRegistro(adodtsClientes, u"VA"_s, imagem);
    const int codigo = adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger();
    if (ExcluiCadastroCliente(db_, codigo, imagem, contexto()))
        return;
    abreLista(true);
    setStatus(u"Excluido"_s);
}

void TfrmClienteCadastro::actCoordenadasExecute()
{
    if (emEdicao() || !adodtsClientes.Active() || adodtsClientes.IsEmpty())
        return;
    const ContextoCliente ctx = contexto();
    if (!ConfirmacaoSistema(ctx.apelido +
                                u", deseja realmente atualizar as coordenadas de TODOS os clientes"
                                " em tela? Essa operação pode demorar alguns minutos.\rDeseja"
                                " continuar?"_s,
                            u"S"_s))
        return;
    ServidorGeolocalizacao servidor(true);
    if (!servidor.get())
        return;
    QList<int> codigos;
    for (adodtsClientes.First(); !adodtsClientes.Eof(); adodtsClientes.Next())
        codigos << adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger();
    const bool ok = AtualizaCoordenadasClientes(
        db_, *servidor.get(), ctx.company, codigos,
        {ctx.agora.toString(u"dd/MM/yyyy hh:mm:ss"_s), ctx.nome, ctx.idAutenticacao});
    abreLista(true);
    if (ok)
        MensagemSistema(u"Finalizado o processo de atualização de coordenadas!"_s, u"I"_s);
}

void TfrmClienteCadastro::btnAtualizaCoordenadasClick()
{
    if (!emEdicao())
        return;
    ServidorGeolocalizacao servidor(true);
    if (!servidor.get())
        return;
    const ContextoCliente ctx = contexto();
    QVariantMap cliente = registro();
    const bool ok = AtualizaCoordenadasCliente(
        db_, *servidor.get(), ctx.company, cliente,
        {ctx.agora.toString(u"dd/MM/yyyy hh:mm:ss"_s), ctx.nome, ctx.idAutenticacao}, true);
    // The new values are saved with the customer.
    for (const char *f : {"LATITUDE", "LONGITUDE", "LOG_COORDENADAS"})
        adodtsClientes.FieldByName(QString::fromLatin1(f))
            .SetValue(cliente.value(QString::fromLatin1(f)));
    binder_->load();
    if (ok)
        MensagemSistema(u"Finalizado o processo de atualização de coordenadas!"_s, u"I"_s);
}

void TfrmClienteCadastro::btnAdicionarPostClick()
{
    const QString texto = mmNovoPost->toPlainText().trimmed();
    if (!emEdicao() || !podePostar_ || texto.isEmpty())
        return;
    const ContextoCliente ctx = contexto();
    if (!ConfirmacaoSistema(ctx.nome + u", deseja realmente inserir este post para o cliente?"_s,
                            u"S"_s))
        return;
    posts_.prepend(PostCliente{ctx.user, ctx.agora, texto, {}, {}});
    mostraPosts();
    mmNovoPost->clear();
}

void TfrmClienteCadastro::AplicaPermissaoRelacionamento()
{
    const ContextoCliente ctx = contexto();
    const auto tem = [this, &ctx](int item) {
        const app::DireitosRotina d =
            app::DireitosPorItemMenu(db_, ctx.user, ctx.company, u"Principal"_s, 5, item);
        return d.incluir || d.alterar || d.excluir;
    };
    podePostar_ = tem(8);
    podeManterPosts_ = tem(10);
    btnManutencaoPosts->setVisible(podeManterPosts_);
    mmNovoPost->setReadOnly(!(emEdicao() && podePostar_));
}

void TfrmClienteCadastro::btnManutencaoPostsClick()
{
    if (!emEdicao() || !podeManterPosts_)
        return;
    // The window deletes from the list in memory; the save writes what is left.
    ManutencaoRelacionamentoCliente(db_, empresa(), posts_, this);
    mostraPosts();
}

std::optional<std::pair<ClientePlanilha, QString>> TfrmClienteCadastro::planilhaPedida()
{
    if (emEdicao()) {
        MensagemSistema(u"Salve o cadastro antes de exportar para excel!"_s, u"I"_s);
        return std::nullopt;
    }
    const QString file = escolhePlanilha();
    if (file.isEmpty())
        return std::nullopt;
    const QVariantMap r = registro();
    const int tipo = db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                " COD_USER = ?"_s,
                                {empresa(), contexto().user})
                         .toInt();
    return std::pair{ClientePlanilha{r.value(u"COD_CLI"_s).toInt(),
                                     r.value(u"RAZAO_SOCIAL"_s).toString(),
                                     r.value(u"NOME_FANTASIA"_s).toString(), tipo},
                     file};
}

void TfrmClienteCadastro::btnExportarContatosClick()
{
    if (const auto pedido = planilhaPedida())
        PlanilhaContatosCliente(pedido->first, contatos_).save(pedido->second);
}

void TfrmClienteCadastro::btnExportarEnderecosClick()
{
    const auto pedido = planilhaPedida();
    if (!pedido)
        return;
    QHash<int, QString> cidades;
    for (const auto &[codigo, nome] : CidadesDaEmpresa(db_))
        cidades.insert(codigo, nome);
    PlanilhaEnderecosCliente(pedido->first, enderecos_, cidades).save(pedido->second);
}

} // namespace tarvo::sales
