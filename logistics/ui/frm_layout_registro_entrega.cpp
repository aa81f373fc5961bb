#include "logistics/ui/frm_layout_registro_entrega.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_designer.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/ui/listas_logistica.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString apelido()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.nickname;
}

QPushButton *botao(const char *nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

TfrmLayoutRegistroEntrega::Designer &TfrmLayoutRegistroEntrega::abreDesigner()
{
    static Designer designer = [](const report::ReportTemplate &design, const QString &caption,
                                  QWidget *parent) -> std::optional<report::ReportTemplate> {
        report::ReportDesigner d(design, caption, {}, parent);
        d.setWindowState(Qt::WindowMaximized);
        d.exec();
        if (!d.saveRequested())
            return std::nullopt;
        return d.design();
    };
    return designer;
}

TfrmLayoutRegistroEntrega::TfrmLayoutRegistroEntrega(QWidget *parent)
    : TfrmLayoutRegistroEntrega(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmLayoutRegistroEntrega::TfrmLayoutRegistroEntrega(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmLayoutRegistroEntrega"_s,
                            u":: Layout do Registro de Entregas ::"_s, u"LG_LAYOUT_REG_ENTREGAS"_s,
                            u"Logística"_s, 11, 1)
{
    setConsulta(u"SELECT * FROM LG_LAYOUT_REG_ENTREGAS"_s, u"COD_EMP"_s, u"NOME_LAYOUT"_s);
    setOpcoes({{u"Código"_s, u"COD_LAYOUT"_s, true, u"COD_LAYOUT"_s},
               {u"Nome"_s, u"NOME_LAYOUT"_s, false, u"NOME_LAYOUT"_s}});
    rdbOpc2->setChecked(true);
    setGridColumns({{u"COD_DIV"_s, u"Filial"_s},
                    {u"COD_LAYOUT"_s, u"Código"_s},
                    {u"NOME_LAYOUT"_s, u"Nome"_s},
                    {u"USUARIO_CAD"_s, u"Usuário Cad."_s},
                    {u"DATA_CAD"_s, u"Data Cad."_s},
                    {u"USUARIO_ALT"_s, u"Usuário Alt."_s},
                    {u"DATA_ALT"_s, u"Data Alt."_s}});
    actCopiar = tlbPrincipal->addAction(u"Copiar"_s);
    actCopiar->setObjectName(u"actCopiar"_s);
    actCopiar->setToolTip(u"Copiar para um novo registro"_s);
    connect(actCopiar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCopiarExecute(); }); });

    addDisplay("dbedtCodigo", "COD_LAYOUT", u"Código"_s);
    cbxFilial = addCombo("dblcbFilial", "COD_DIV", u"Filial"_s, ListaFiliais(db, empresa()));
    connect(cbxFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbxFilialExit(); }); });
    addText("dbedtNomeLayout", "NOME_LAYOUT", u"Nome Layout"_s, 40, true);
    auto *botoes = new QWidget;
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    btnDesign = botao("btnDesign", u"Design do Layout"_s, botoes);
    btnPreview = botao("btnPreview", u"Preview do Layout"_s, botoes);
    linha->addWidget(btnDesign);
    linha->addWidget(btnPreview);
    linha->addStretch(1);
    addRow(QString(), botoes);
    connect(btnDesign, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnDesignClick(); }); });
    connect(btnPreview, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPreviewClick(); }); });
    montaProcedimentos();
    addSection(u"Título das colunas de Conformidades"_s);
    addText("dbedtTitulo1", "DESCRICAO1", u"Título 1"_s, 30);
    addText("dbedtTitulo2", "DESCRICAO2", u"Título 2"_s, 30);
    addText("dbedtTitulo3", "DESCRICAO3", u"Título 3"_s, 30);
    addSection(u"...Auditoria..."_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", u"Cadastro"_s);
    addDisplay("dbedtDataCad", "DATA_CAD", u"Data"_s)->setMinimumWidth(170);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Alteração"_s);
    addDisplay("dbedtDataAlt", "DATA_ALT", u"Data"_s)->setMinimumWidth(170);
    habilitaBotoes();
}

void TfrmLayoutRegistroEntrega::montaProcedimentos()
{
    auto *grupo = new QGroupBox(u"Procedimentos"_s);
    grupo->setObjectName(u"grpProcedimentos"_s);
    auto *v = new QVBoxLayout(grupo);
    auto *campos = new QFormLayout;
    edtDescricaoProc = new QLineEdit(grupo);
    edtDescricaoProc->setObjectName(u"edtDescricaoProc"_s);
    edtDescricaoProc->setMaxLength(250);
    edtDescricaoProc->setMinimumWidth(520);
    edtCodigoProc = new QLineEdit(grupo);
    edtCodigoProc->setObjectName(u"edtCodigoProc"_s);
    edtCodigoProc->setReadOnly(true);
    edtCodigoProc->setMaximumWidth(80);
    campos->addRow(u"Descrição"_s, edtDescricaoProc);
    campos->addRow(u"Código"_s, edtCodigoProc);
    v->addLayout(campos);
    auto *h = new QHBoxLayout;
    btnAdicionar = botao("btnAdicionar", u"Adicionar"_s, grupo);
    btnEditar = botao("btnEditar", u"Editar"_s, grupo);
    btnSalvarProc = botao("btnSalvarProc", u"Salvar"_s, grupo);
    btnCancelarProc = botao("btnCancelarProc", u"Cancelar"_s, grupo);
    btnRemover = botao("btnRemover", u"Remover"_s, grupo);
    for (QPushButton *b : {btnAdicionar, btnEditar, btnSalvarProc, btnCancelarProc, btnRemover})
        h->addWidget(b);
    h->addStretch(1);
    v->addLayout(h);
    grdProcedimentos = new QTableWidget(0, 2, grupo);
    grdProcedimentos->setObjectName(u"grdProcedimentos"_s);
    grdProcedimentos->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    grdProcedimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcedimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProcedimentos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProcedimentos->horizontalHeader()->setStretchLastSection(true);
    grdProcedimentos->verticalHeader()->hide();
    grdProcedimentos->setMinimumHeight(140);
    v->addWidget(grdProcedimentos);
    addRow(QString(), grupo);
    connect(grdProcedimentos, &QTableWidget::currentCellChanged, this,
            [this] { mostraProcedimento(); });
    const auto liga = [this](QPushButton *b, void (TfrmLayoutRegistroEntrega::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnAdicionar, &TfrmLayoutRegistroEntrega::btnAdicionarClick);
    liga(btnEditar, &TfrmLayoutRegistroEntrega::btnEditarClick);
    liga(btnSalvarProc, &TfrmLayoutRegistroEntrega::btnSalvarProcClick);
    liga(btnCancelarProc, &TfrmLayoutRegistroEntrega::btnCancelarProcClick);
    liga(btnRemover, &TfrmLayoutRegistroEntrega::btnRemoverClick);
}

LayoutRegistroEntrega TfrmLayoutRegistroEntrega::layoutAtual()
{
    db::Dataset &r = registros();
    LayoutRegistroEntrega l;
    l.company = empresa();
    l.divisao = r.FieldByName(u"COD_DIV"_s).AsInteger();
    l.codigo = r.FieldByName(u"COD_LAYOUT"_s).AsInteger();
    l.nome = r.FieldByName(u"NOME_LAYOUT"_s).AsString();
    l.modelo = r.FieldByName(u"TEMPLATE"_s).Value().toByteArray();
    l.titulo1 = r.FieldByName(u"DESCRICAO1"_s).AsString();
    l.titulo2 = r.FieldByName(u"DESCRICAO2"_s).AsString();
    l.titulo3 = r.FieldByName(u"DESCRICAO3"_s).AsString();
    return l;
}

// --- Record actions.

void TfrmLayoutRegistroEntrega::actNovoExecute()
{
    descartaEdicao();
    TfrmRegistroComercial::actNovoExecute();
    if (!editando())
        return;
    registros().FieldByName(u"COD_LAYOUT"_s).SetValue(0);
    binder().load();
    procedimentos_.clear();
    contador_ = 0;
    divisaoAntes_ = 0;
    preencheProcedimentos();
    actCopiar->setEnabled(false);
    cbxFilial->setFocus();
}

void TfrmLayoutRegistroEntrega::actAlterarExecute()
{
    descartaEdicao();
    TfrmRegistroComercial::actAlterarExecute();
    if (!editando())
        return;
    actCopiar->setEnabled(false);
    divisaoAntes_ = registros().FieldByName(u"COD_DIV"_s).AsInteger();
    carregaProcedimentos();
}

void TfrmLayoutRegistroEntrega::actSalvarExecute()
{
    // A procedure still in edit loses its changes.
    descartaEdicao();
    {
        gravando_ = true;
        etapaPropria_ = false;
        struct Fim {
            bool &f;
            ~Fim() { f = false; }
        } fim{gravando_};
        try {
            TfrmRegistroComercial::actSalvarExecute();
        } catch (const std::exception &e) {
            // The transaction is rolled back by now: the layout and its procedures together.
            if (etapaPropria_)
                throw;
            throw Error(u"Erro ao salvar o layout do registro de entregas. Msg.Original: "_s +
                        errorMessage(e));
        }
    }
    if (editando())
        return;
    actCopiar->setEnabled(true);
    contador_ = 0;
    carregaProcedimentos();
}

void TfrmLayoutRegistroEntrega::actCancelarExecute()
{
    descartaEdicao();
    TfrmRegistroComercial::actCancelarExecute();
    actCopiar->setEnabled(true);
    contador_ = 0;
    carregaProcedimentos();
}

commercial::Recusa TfrmLayoutRegistroEntrega::verificaGravacao()
{
    const RecusaLayoutRegistro r = VerificaLayoutRegistroEntrega(
        conexao(), layoutAtual(), static_cast<int>(procedimentos_.size()));
    return {r.mensagem, r.campo, r.tipo};
}

void TfrmLayoutRegistroEntrega::antesDeGravar(bool inserindo)
{
    db::Dataset &r = registros();
    const QDateTime agora = db::DataHoraServidor(conexao());
    if (inserindo) {
        r.FieldByName(u"COD_EMP"_s).SetValue(empresa());
        // The code's lock also keeps a second workstation from a second layout of the branch.
        r.FieldByName(u"COD_LAYOUT"_s).SetValue(ProximoCodigoLayoutRegistro(conexao()));
        r.FieldByName(u"USUARIO_CAD"_s).SetValue(apelido().left(40));
        r.FieldByName(u"DATA_CAD"_s).SetValue(agora);
    } else {
        db::lockCounter(conexao(), u"LG_LAYOUT_REG_ENTREGAS"_s);
        r.FieldByName(u"USUARIO_ALT"_s).SetValue(apelido().left(40));
        r.FieldByName(u"DATA_ALT"_s).SetValue(agora);
    }
    const LayoutRegistroEntrega l = layoutAtual();
    if (ExisteOutroLayoutDaFilial(conexao(), l.company, l.divisao, l.codigo)) {
        etapaPropria_ = true;
        throw Error(u"Já existe um layout criado para esta filial!"_s);
    }
}

void TfrmLayoutRegistroEntrega::depoisDeGravar(bool)
{
    const LayoutRegistroEntrega l = layoutAtual();
    gravado_ = l;
    try {
        // A layout moved to another branch takes its procedures along.
        if (divisaoAntes_ > 0 && divisaoAntes_ != l.divisao)
            GravaProcedimentosLayout(conexao(), l.company, divisaoAntes_, l.codigo, {});
        GravaProcedimentosLayout(conexao(), l.company, l.divisao, l.codigo, procedimentos_);
    } catch (const std::exception &e) {
        etapaPropria_ = true;
        throw Error(u"Erro ao salvar os procedimentos do layout. Mensagem Original : "_s +
                    errorMessage(e));
    }
}

void TfrmLayoutRegistroEntrega::aoExcluir()
{
    // The procedures go with their layout, in the deletion's transaction.
    const LayoutRegistroEntrega l = layoutAtual();
    GravaProcedimentosLayout(conexao(), l.company, l.divisao, l.codigo, {});
}

void TfrmLayoutRegistroEntrega::registroMudou()
{
    // The save's own moves keep the pending lists it is writing.
    if (!gravando_ && !editando())
        carregaProcedimentos();
    habilitaBotoes();
}

bool TfrmLayoutRegistroEntrega::cbxFilialExit()
{
    if (!editando())
        return true;
    const int divisao = cbxFilial->currentIndex() >= 0 ? cbxFilial->currentData().toInt() : 0;
    QString mensagem, tipo = u"I"_s;
    if (divisao <= 0) {
        mensagem = u"Informe a filial!"_s;
    } else if (ExisteOutroLayoutDaFilial(conexao(), empresa(), divisao,
                                         registros().FieldByName(u"COD_LAYOUT"_s).AsInteger())) {
        mensagem = u"Já existe um layout criado para esta filial!"_s;
        tipo = u"E"_s;
    }
    if (mensagem.isEmpty())
        return true;
    MensagemSistema(mensagem, tipo);
    cbxFilial->setFocus();
    return false;
}

void TfrmLayoutRegistroEntrega::actCopiarExecute()
{
    if (editando() || !registros().Active() || registros().IsEmpty())
        return;
    const LayoutRegistroEntrega origem = layoutAtual();
    if (!ConfirmacaoSistema(u"Fil/Layout: "_s + QString::number(origem.divisao) + u"-"_s +
                                origem.nome + u".\r"_s + u"Confirma cópia do registro?"_s,
                            u"N"_s))
        return;
    try {
        const LayoutRegistroEntrega copia = CopiaLayoutRegistroEntrega(origem);
        actNovoExecute();
        if (!editando())
            return;
        db::Dataset &r = registros();
        r.FieldByName(u"NOME_LAYOUT"_s).SetValue(copia.nome);
        r.FieldByName(u"TEMPLATE"_s).SetValue(copia.modelo);
        r.FieldByName(u"DESCRICAO1"_s).SetValue(copia.titulo1);
        r.FieldByName(u"DESCRICAO2"_s).SetValue(copia.titulo2);
        r.FieldByName(u"DESCRICAO3"_s).SetValue(copia.titulo3);
        r.FieldByName(u"COD_DIV"_s).Clear();
        binder().load();
    } catch (const std::exception &e) {
        actCancelarExecute();
        MensagemSistema(u"Erro ao processar cópia! Operação cancelada.\rMsg. Orig.: "_s +
                            errorMessage(e),
                        u"I"_s);
    }
}

// --- Procedures.

void TfrmLayoutRegistroEntrega::carregaProcedimentos()
{
    editando_ = -1;
    novo_ = false;
    procedimentos_.clear();
    if (registros().Active() && (editando() || !registros().IsEmpty())) {
        const LayoutRegistroEntrega l = layoutAtual();
        try {
            if (l.codigo > 0)
                procedimentos_ = ProcedimentosDoLayout(conexao(), l.company, l.divisao, l.codigo);
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao carregar procedimentos do layout!\rMsg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
        }
    }
    preencheProcedimentos();
}

void TfrmLayoutRegistroEntrega::preencheProcedimentos()
{
    const int atual = grdProcedimentos->currentRow();
    grdProcedimentos->setRowCount(static_cast<int>(procedimentos_.size()));
    for (int r = 0; r < procedimentos_.size(); ++r) {
        grdProcedimentos->setItem(r, 0,
                                  new QTableWidgetItem(QString::number(procedimentos_[r].codigo)));
        grdProcedimentos->setItem(r, 1, new QTableWidgetItem(procedimentos_[r].descricao));
    }
    grdProcedimentos->setCurrentCell(
        procedimentos_.isEmpty() ? -1 : std::clamp(atual, 0, int(procedimentos_.size()) - 1), 0);
    mostraProcedimento();
}

void TfrmLayoutRegistroEntrega::mostraProcedimento()
{
    if (editando_ >= 0)
        return;
    const int r = grdProcedimentos->currentRow();
    const ProcedimentoLayout p =
        r >= 0 && r < procedimentos_.size() ? procedimentos_[r] : ProcedimentoLayout();
    edtDescricaoProc->setText(p.descricao);
    edtCodigoProc->setText(p.codigo ? QString::number(p.codigo) : QString());
    habilitaBotoes();
}

void TfrmLayoutRegistroEntrega::habilitaBotoes()
{
    const bool alterando = editando();
    const bool proc = editando_ >= 0;
    btnAdicionar->setEnabled(alterando && !proc);
    btnEditar->setEnabled(alterando && !proc);
    btnRemover->setEnabled(alterando && !proc);
    btnSalvarProc->setEnabled(alterando && proc);
    btnCancelarProc->setEnabled(alterando && proc);
    edtDescricaoProc->setReadOnly(!proc);
    grdProcedimentos->setEnabled(!proc);
    btnDesign->setEnabled(alterando);
    btnPreview->setEnabled(alterando);
}

void TfrmLayoutRegistroEntrega::descartaEdicao()
{
    if (editando_ >= 0 && novo_)
        procedimentos_.removeAt(editando_);
    editando_ = -1;
    novo_ = false;
    preencheProcedimentos();
}

void TfrmLayoutRegistroEntrega::btnAdicionarClick()
{
    if (!editando() || editando_ >= 0)
        return;
    ProcedimentoLayout p;
    p.codigo = ProximoCodigoProcedimento(procedimentos_, contador_);
    contador_ = p.codigo;
    procedimentos_.append(p);
    preencheProcedimentos();
    grdProcedimentos->setCurrentCell(static_cast<int>(procedimentos_.size()) - 1, 0);
    mostraProcedimento();
    editando_ = static_cast<int>(procedimentos_.size()) - 1;
    novo_ = true;
    habilitaBotoes();
    edtDescricaoProc->setFocus();
}

void TfrmLayoutRegistroEntrega::btnEditarClick()
{
    const int r = grdProcedimentos->currentRow();
    if (!editando() || editando_ >= 0 || r < 0 || r >= procedimentos_.size() ||
        procedimentos_[r].descricao.trimmed().isEmpty())
        return;
    editando_ = r;
    novo_ = false;
    habilitaBotoes();
    edtDescricaoProc->setFocus();
}

void TfrmLayoutRegistroEntrega::btnSalvarProcClick()
{
    if (editando_ < 0)
        return;
    procedimentos_[editando_].descricao = edtDescricaoProc->text();
    editando_ = -1;
    novo_ = false;
    preencheProcedimentos();
}

void TfrmLayoutRegistroEntrega::btnCancelarProcClick()
{
    descartaEdicao();
}

void TfrmLayoutRegistroEntrega::btnRemoverClick()
{
    const int r = grdProcedimentos->currentRow();
    if (!editando() || editando_ >= 0 || r < 0 || r >= procedimentos_.size())
        return;
    procedimentos_.removeAt(r);
    preencheProcedimentos();
}

// --- Design and preview.

bool TfrmLayoutRegistroEntrega::salvaEDesenha()
{
    const commercial::Recusa recusa = verificaGravacao();
    if (!recusa.aceita()) {
        mostraRecusa(recusa);
        return false;
    }
    gravado_ = {};
    actSalvarExecute();
    if (editando() || gravado_.codigo == 0)
        return false;
    // The list was read again: back on the layout just saved.
    registros().Locate(u"COD_EMP;COD_DIV;COD_LAYOUT"_s,
                       {gravado_.company, gravado_.divisao, gravado_.codigo});
    const LayoutRegistroEntrega l = layoutAtual();
    const std::optional<report::ReportTemplate> desenho =
        abreDesigner()(ModeloDoLayoutRegistro(l),
                       u":: Tarvo :: Layout de Registro de Entregas - Designer"_s, this);
    if (desenho)
        GravaModeloLayoutRegistro(conexao(), l.company, l.divisao, l.codigo,
                                  report::templateToText(*desenho).toUtf8());
    // The stored row is read again, and the layout is being changed once more.
    registros().Close();
    registros().Open();
    registros().Locate(u"COD_EMP;COD_DIV;COD_LAYOUT"_s, {l.company, l.divisao, l.codigo});
    actAlterarExecute();
    return true;
}

void TfrmLayoutRegistroEntrega::btnDesignClick()
{
    if (!editando())
        return;
    salvaEDesenha();
}

void TfrmLayoutRegistroEntrega::btnPreviewClick()
{
    if (!editando())
        return;
    if (registros().FieldByName(u"TEMPLATE"_s).Value().toByteArray().trimmed().isEmpty()) {
        MensagemSistema(u"É necessário a criação do layout antes de seu preview!"_s, u"I"_s);
        btnDesign->setFocus();
        return;
    }
    if (registros().FieldByName(u"COD_LAYOUT"_s).AsInteger() == 0 && !salvaEDesenha())
        return;
    report::ShowPreview(
        PreviewLayoutRegistroEntrega(conexao(), layoutAtual(), db::DataHoraServidor(conexao())),
        windowTitle(), this);
}

} // namespace tarvo::logistics
