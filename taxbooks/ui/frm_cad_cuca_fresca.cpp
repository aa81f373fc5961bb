#include "taxbooks/ui/frm_cad_cuca_fresca.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "taxbooks/fiscal_partners_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

const QStringList &titulosGrade()
{
    static const QStringList t{u"Filial "_s,          u"Cód. Pagamento "_s,   u"Cód.Recebimento "_s,
                               u"Usuário Criação"_s,  u"Data Hr. Criação"_s,  u"Usuário Alteração"_s,
                               u"Data Hr. Alteração"_s};
    return t;
}

QString dataHora(const QDateTime &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString();
}

QString apelido()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.nickname;
}

void soDigitos(QLineEdit *e, int maximo)
{
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maximo)), e));
}

} // namespace

QString TfrmCadCucaFresca::Caption()
{
    return u":: Cadastro Cuca Fresca ::"_s;
}

TfrmCadCucaFresca::TfrmCadCucaFresca(QWidget *parent)
    : TfrmCadCucaFresca(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCadCucaFresca::TfrmCadCucaFresca(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmCadCucaFresca"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    const auto acao = [this, barra](const QString &nome, const QString &texto) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nome);
        barra->addAction(a);
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s);
    layout->addWidget(barra);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(criaPesquisa(), u"Pesquisa"_s);
    pgcPrincipal->addTab(criaDetalhe(), u"Detalhe"_s);
    layout->addWidget(pgcPrincipal, 1);
    connect(actNovo, &QAction::triggered, this, [this] { actNovoExecute(); });
    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(actExcluir, &QAction::triggered, this, [this] { actExcluirExecute(); });
    connect(dbGridMain, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!editando_ && linha >= 0 && linha < lista_.size())
            mostra(lista_[linha]);
    });
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (!texto.isEmpty())
            PesquisaCadastro(true);
    });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this](bool todos) {
        edtTxtPesquisa->setEnabled(!todos);
        ckbPorSemelhanca->setEnabled(!todos);
        PesquisaCadastro(false);
    });
    habilita(false);
}

QWidget *TfrmCadCucaFresca::criaPesquisa()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *h = new QHBoxLayout;
    rdbOpc1 = new QRadioButton(u"Código Filial "_s, pagina);
    rdbOpc1->setObjectName(u"rdbOpc1"_s);
    rdbOpc1->setChecked(true);
    edtTxtPesquisa = new QLineEdit(pagina);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    soDigitos(edtTxtPesquisa, 9); // only digits while the branch option is chosen
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    ckbPorSemelhanca->setObjectName(u"ckbPorSemelhanca"_s);
    ckbPorSemelhanca->setChecked(true);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, pagina);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    h->addWidget(rdbOpc1);
    h->addWidget(edtTxtPesquisa, 1);
    h->addWidget(ckbPorSemelhanca);
    h->addWidget(ckbTodosRegistros);
    v->addLayout(h);
    dbGridMain = new QTableWidget(0, int(titulosGrade().size()), pagina);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    dbGridMain->setHorizontalHeaderLabels(titulosGrade());
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(dbGridMain, 1);
    return pagina;
}

QWidget *TfrmCadCucaFresca::criaDetalhe()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *topo = new QGridLayout;
    dblckFilial = new QComboBox(pagina);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(300);
    topo->addWidget(new QLabel(u"Filial "_s, pagina), 0, 0);
    topo->addWidget(dblckFilial, 0, 1);
    topo->setColumnStretch(2, 1);
    v->addLayout(topo);
    auto *historico = new QGroupBox(u"Histórico da conta corrente"_s, pagina);
    auto *g = new QGridLayout(historico);
    dbedtCodPagto = new QLineEdit(historico);
    dbedtCodPagto->setObjectName(u"dbedtCodPagto"_s);
    soDigitos(dbedtCodPagto, 9);
    dbedtCodReceb = new QLineEdit(historico);
    dbedtCodReceb->setObjectName(u"dbedtCodReceb"_s);
    soDigitos(dbedtCodReceb, 9);
    g->addWidget(new QLabel(u"Cód. Pagamento "_s, historico), 0, 0);
    g->addWidget(dbedtCodPagto, 0, 1);
    g->addWidget(new QLabel(u"Cód. Recebimento "_s, historico), 1, 0);
    g->addWidget(dbedtCodReceb, 1, 1);
    v->addWidget(historico);
    const auto carimbo = [pagina, v](const QString &titulo, QLineEdit *&usuario,
                                           QLineEdit *&data, const QString &nome) {
        auto *grupo = new QGroupBox(titulo, pagina);
        auto *l = new QGridLayout(grupo);
        usuario = new QLineEdit(grupo);
        usuario->setObjectName(u"dbedtUsu"_s + nome);
        usuario->setReadOnly(true);
        data = new QLineEdit(grupo);
        data->setObjectName(u"dbedtData"_s + nome);
        data->setReadOnly(true);
        l->addWidget(new QLabel(u"Usuário"_s, grupo), 0, 0);
        l->addWidget(usuario, 0, 1);
        l->addWidget(new QLabel(u"Data"_s, grupo), 0, 2);
        l->addWidget(data, 0, 3);
        v->addWidget(grupo);
    };
    carimbo(u"Cadastro"_s, dbedtUsuCriacao, dbedtDataCriacao, u"Criacao"_s);
    carimbo(u"Alteração "_s, dbedtUsuAlteracao, dbedtDataAlteracao, u"Alteracao"_s);
    v->addStretch(1);
    return pagina;
}

void TfrmCadCucaFresca::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmCadCucaFresca::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const int empresa = db::currentCompany();
    ui::AplicaPermissoesPorItemMenu(db_, usuario.userCode, empresa, SistemaParceirosFiscais(), 2, 3,
                                    actNovo, actAlterar, actExcluir);
    dblckFilial->clear();
    dblckFilial->addItem(QString(), 0);
    QSqlQuery f = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {empresa});
    while (f.next())
        dblckFilial->addItem(u"00%1-%2"_s.arg(f.value(0).toInt()).arg(f.value(1).toString()),
                             f.value(0).toInt());
    PesquisaCadastro(false);
    pgcPrincipal->setCurrentIndex(0);
}

int TfrmCadCucaFresca::linhas() const
{
    return int(lista_.size());
}

void TfrmCadCucaFresca::PesquisaCadastro(bool comFiltro)
{
    QVariantList p;
    const QString sql = SelectCucaFresca(comFiltro, ckbPorSemelhanca->isChecked(),
                                         edtTxtPesquisa->text(), db::currentCompany(), p);
    QSqlQuery q = db_.exec(sql, p);
    lista_.clear();
    while (q.next()) {
        Linha l;
        l.dados.empresa = q.value(0).toInt();
        l.dados.filial = q.value(1).toInt();
        l.dados.codPagto = q.value(2).toInt();
        l.dados.codReceb = q.value(3).toInt();
        l.usuCriacao = q.value(4).toString();
        l.dataCriacao = q.value(5).toDateTime();
        l.usuAlteracao = q.value(6).toString();
        l.dataAlteracao = q.value(7).toDateTime();
        lista_ << l;
    }
    dbGridMain->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        const Linha &l = lista_[i];
        const QStringList v{QString::number(l.dados.filial), QString::number(l.dados.codPagto),
                            QString::number(l.dados.codReceb), l.usuCriacao, dataHora(l.dataCriacao),
                            l.usuAlteracao, dataHora(l.dataAlteracao)};
        for (int c = 0; c < v.size(); ++c)
            dbGridMain->setItem(i, c, new QTableWidgetItem(v[c]));
    }
    if (!lista_.isEmpty()) {
        dbGridMain->setCurrentCell(0, 0);
        mostra(lista_.first());
    }
}

void TfrmCadCucaFresca::mostra(const Linha &l)
{
    dblckFilial->setCurrentIndex(std::max(0, dblckFilial->findData(l.dados.filial)));
    dbedtCodPagto->setText(l.dados.codPagto ? QString::number(l.dados.codPagto) : QString());
    dbedtCodReceb->setText(l.dados.codReceb ? QString::number(l.dados.codReceb) : QString());
    dbedtUsuCriacao->setText(l.usuCriacao);
    dbedtDataCriacao->setText(dataHora(l.dataCriacao));
    dbedtUsuAlteracao->setText(l.usuAlteracao);
    dbedtDataAlteracao->setText(dataHora(l.dataAlteracao));
}

void TfrmCadCucaFresca::habilita(bool edicao)
{
    editando_ = edicao;
    actNovo->setEnabled(!edicao);
    actAlterar->setEnabled(!edicao);
    actExcluir->setEnabled(!edicao);
    actSalvar->setEnabled(edicao);
    actCancelar->setEnabled(edicao);
    dblckFilial->setEnabled(edicao);
    dbedtCodPagto->setReadOnly(!edicao);
    dbedtCodReceb->setReadOnly(!edicao);
}

void TfrmCadCucaFresca::actNovoExecute()
{
    novo_ = true;
    filialOriginal_ = 0;
    mostra(Linha{});
    habilita(true);
    pgcPrincipal->setCurrentIndex(1);
    dblckFilial->setFocus();
}

void TfrmCadCucaFresca::actAlterarExecute()
{
    const int linha = dbGridMain->currentRow();
    if (linha < 0 || linha >= lista_.size())
        return;
    novo_ = false;
    filialOriginal_ = lista_[linha].dados.filial;
    mostra(lista_[linha]);
    habilita(true);
    pgcPrincipal->setCurrentIndex(1);
    dbedtCodPagto->setFocus();
}

void TfrmCadCucaFresca::actCancelarExecute()
{
    habilita(false);
    PesquisaCadastro(false);
    pgcPrincipal->setCurrentIndex(0);
}

bool TfrmCadCucaFresca::actSalvarExecute()
{
    if (!editando_)
        return false;
    dbedtCodPagto->setFocus();
    CadastroCucaFresca c;
    c.empresa = db::currentCompany();
    c.filial = dblckFilial->currentData().toInt();
    c.codPagto = dbedtCodPagto->text().toInt();
    c.codReceb = dbedtCodReceb->text().toInt();
    RecusaCucaFresca recusa;
    try {
        recusa = SalvaCucaFresca(db_, c, novo_, filialOriginal_, apelido());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        if (recusa.campo == u"COD_DIV"_s)
            dblckFilial->setFocus();
        else if (recusa.campo == u"COD_PAGTO"_s)
            dbedtCodPagto->setFocus();
        else
            dbedtCodReceb->setFocus();
        return false;
    }
    habilita(false);
    PesquisaCadastro(false);
    pgcPrincipal->setCurrentIndex(0);
    return true;
}

void TfrmCadCucaFresca::actExcluirExecute()
{
    const int linha = dbGridMain->currentRow();
    if (linha < 0 || linha >= lista_.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiCucaFresca(db_, db::currentCompany(), lista_[linha].dados.filial);
    PesquisaCadastro(false);
}

} // namespace tarvo::taxbooks
