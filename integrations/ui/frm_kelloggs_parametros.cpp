/*
 * Builds the parameter window shared by two makers: a base class holds layout, binding and save,
 * and two small subclasses pass in the table name and whether the extra JDE fields exist. The
 * constructor prepares the query for one company, builds both tabs and binds their editors;
 * FormShow opens the row, titles the grid columns and loads the editors. A save checks the four
 * lists of movement types first and only then hands over to the template. The tabs have to be
 * built before the binding, because the binder is given the widget pointers they fill.
 */
#include "integrations/ui/frm_kelloggs_parametros.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "integrations/kelloggs_parametros.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// A list edit: digits and commas only, anything else typed is dropped.
QLineEdit *editLista(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(20);
    e->setMinimumWidth(200);
    // The pattern limits the characters, not the structure: "1,4,5,7" can be typed, but so can an
    // empty text or ",,1". The lists as a whole are checked by ConfereListasTiposMovto on save.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), e));
    return e;
}

// Both buttons get the same group box as parent, so Qt makes them exclusive within this pair and
// leaves the other questions of the tab alone. The new buttons come back through the references a
// and b, which are the members the binder uses later.
QGroupBox *escolha(QWidget *pai, const QString &titulo, QRadioButton *&a, const QString &textoA,
                   QRadioButton *&b, const QString &textoB)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *h = new QHBoxLayout(g);
    a = new QRadioButton(textoA, g);
    b = new QRadioButton(textoB, g);
    h->addWidget(a);
    h->addWidget(b);
    h->addStretch();
    return g;
}

} // namespace

TfrmParametrosSellOut::TfrmParametrosSellOut(const QString &tabela, bool jde, QWidget *parent)
    : ui::TfrmTempManut(parent), tabela_(tabela), jde_(jde),
      dados_(db::TRyApplicationContext::ADOConnection())
{
    // The window deletes itself when closed, so it has to be created with new and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(u"Vendas"_s, 13, 20);
    edtUniqueTable->setText(tabela);
    // The current company's row; the FTP password is never selected.
    QString colunas = u"COD_EMP, TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO,"
                      " TIPO_MOVTO_TRANSFERENCIA, PARAM_ENV_CLI, PARAM_ENV_PRODS, DIR_ARQ_SERV,"
                      " PARAM_EST_NFPD"_s;
    // The leading comma continues the list above. These columns are asked for only with jde set,
    // so code that touches them has to test the same flag.
    if (jde)
        colunas += u", TIPO_IMPRESSAO_SETOR, FTP_ENDERECO"_s;
    dados_.setSql(u"SELECT "_s + colunas + u" FROM "_s + tabela +
                  u" WHERE COD_EMP = :COD_EMP"_s);
    // The company is taken once, here: FormShow opens the query with this value even if the
    // current company has changed in between.
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(tabela);
    setDataset(&dados_);
    pnlPesquisa->hide();

    auto *layout = new QVBoxLayout(tbsDetalhe);
    // Created before the tab builders run, because both use it as the parent of their page. The
    // parameters page has to stay first: a refused save returns to it by index 0.
    pgcParametros = new QTabWidget(tbsDetalhe);
    pgcParametros->setObjectName(u"pgcParametros"_s);
    pgcParametros->addTab(abaParametros(jde), u"...Parâmetros..."_s);
    pgcParametros->addTab(abaServicos(), u"...Serviços..."_s);
    layout->addWidget(pgcParametros);

    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindText(dbedtTipoMovtoVenda, u"TIPO_MOVTO_VENDA"_s);
    binder_->bindText(dbedtTipoMovtoBonif, u"TIPO_MOVTO_BONIFICACAO"_s);
    binder_->bindText(dbedtTipoMovtoDevol, u"TIPO_MOVTO_DEVOLUCAO"_s);
    binder_->bindText(dbedtTipoMovtoTransf, u"TIPO_MOVTO_TRANSFERENCIA"_s);
    // Each button is paired with the text its column holds, so choosing "Ativos" for the customers
    // corresponds to "1" in PARAM_ENV_CLI and "Ativos e Inativos" to "0".
    binder_->bindRadios({{rbCliTodos, u"0"_s}, {rbCliAtivos, u"1"_s}}, u"PARAM_ENV_CLI"_s);
    binder_->bindRadios({{rbProdTodos, u"0"_s}, {rbProdAtivos, u"1"_s}}, u"PARAM_ENV_PRODS"_s);
    binder_->bindRadios({{rbOrcamento, u"0"_s}, {rbFaturamento, u"1"_s}}, u"PARAM_EST_NFPD"_s);
    // Without jde these two buttons are still null and TIPO_IMPRESSAO_SETOR is not in the select,
    // so the pair can be bound only here.
    if (jde)
        binder_->bindRadios({{rbClassificacao, u"0"_s}, {rbAtividade, u"1"_s}},
                            u"TIPO_IMPRESSAO_SETOR"_s);
    binder_->bindText(dbedtDirArqInt, u"DIR_ARQ_SERV"_s);
    // Routes the save action to this class's version, which checks the lists before it calls the
    // template's.
    rebindAction(actSalvar, &TfrmParametrosSellOut::actSalvarExecute);
}

TfrmParametrosSellOut::~TfrmParametrosSellOut()
{
    // dados_ is a member and is destroyed before the template's destructor runs, so it is detached
    // here; otherwise the base would be left holding a dataset that no longer exists.
    setDataset(nullptr);
}

QWidget *TfrmParametrosSellOut::abaParametros(bool jde)
{
    auto *aba = new QWidget(pgcParametros);
    auto *v = new QVBoxLayout(aba);
    auto *topo = new QHBoxLayout;
    auto *f = new QFormLayout;
    dbedtTipoMovtoVenda = editLista(aba, "dbedtTipoMovtoVenda");
    dbedtTipoMovtoBonif = editLista(aba, "dbedtTipoMovtoBonif");
    dbedtTipoMovtoDevol = editLista(aba, "dbedtTipoMovtoDevol");
    dbedtTipoMovtoTransf = editLista(aba, "dbedtTipoMovtoTransf");
    f->addRow(u"1.Tipos de Movimento para Venda"_s, dbedtTipoMovtoVenda);
    f->addRow(u"2.Tipos de Movimento para Bonificação"_s, dbedtTipoMovtoBonif);
    f->addRow(u"3.Tipos de Movimento para Devolução"_s, dbedtTipoMovtoDevol);
    f->addRow(u"4.Tipos de Movimento para Transferência"_s, dbedtTipoMovtoTransf);
    topo->addLayout(f, 1);
    auto *explica = new QLabel(
        u"Informe todos os códigos de tipo de movimento utilizados para venda, bonificação, "
        "transferência e devolução, separados por vírgula (ex: 1,4,5,7). Movimentos sem um dos "
        "tipos informados não são enviados no arquivo."_s,
        aba);
    explica->setWordWrap(true);
    topo->addWidget(explica, 1);
    v->addLayout(topo);
    v->addWidget(escolha(aba, u"5. Envio do tipo de exportação Clientes "_s, rbCliTodos,
                         u"Ativos e Inativos"_s, rbCliAtivos, u"Ativos"_s));
    v->addWidget(escolha(aba, u"6. Envio do tipo de exportação Produtos "_s, rbProdTodos,
                         u"Ativos e Inativos"_s, rbProdAtivos, u"Ativos"_s));
    v->addWidget(escolha(aba, u"7. Envio do tipo de exportação Venda/Cliente baseado "_s,
                         rbOrcamento, u"Em Orçamento"_s, rbFaturamento, u"Em Faturamento"_s));
    // For the other maker question 8 is left out and both pointers stay null; FormShow therefore
    // tests jde_ before it looks at rbAtividade.
    if (jde)
        v->addWidget(escolha(aba, u"8. Envio de tipo de atividade"_s, rbClassificacao,
                             u"Classificação"_s, rbAtividade, u"Atividade"_s));
    v->addStretch();
    return aba;
}

QWidget *TfrmParametrosSellOut::abaServicos()
{
    auto *aba = new QWidget(pgcParametros);
    auto *v = new QVBoxLayout(aba);
    auto *f = new QFormLayout;
    auto *pasta = new QWidget(aba);
    auto *h = new QHBoxLayout(pasta);
    h->setContentsMargins(0, 0, 0, 0);
    dbedtDirArqInt = new QLineEdit(pasta);
    dbedtDirArqInt->setObjectName(u"dbedtDirArqInt"_s);
    dbedtDirArqInt->setMaxLength(100);
    btnDriArqInt = new QToolButton(pasta);
    btnDriArqInt->setObjectName(u"btnDriArqInt"_s);
    btnDriArqInt->setText(u"..."_s);
    h->addWidget(dbedtDirArqInt);
    h->addWidget(btnDriArqInt);
    connect(btnDriArqInt, &QToolButton::clicked, this, [this] { btnDriArqIntClick(); });
    f->addRow(u"1. Diretório Arquivo de Integração "_s, pasta);
    v->addLayout(f);
    v->addStretch();
    return aba;
}

void TfrmParametrosSellOut::btnDriArqIntClick()
{
    // The folder can change only while the row is being edited; in browse the click does nothing.
    if (!dados_.Active() || dados_.State() == db::DatasetState::Browse)
        return;
    QString escolhida = ui::EscolheArquivo(
        {.tipo = ui::PedidoArquivo::Tipo::Pasta, .titulo = u"Diretório Arquivo de Integração"_s,
         .inicio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)});
    // An empty answer leaves the current folder as it was.
    if (escolhida.trimmed().isEmpty())
        return;
    // Kept with its final separator: the files are named right after it.
    escolhida = QDir::toNativeSeparators(QDir::cleanPath(escolhida));
    // cleanPath drops a final separator except on a root, so "C:/dados/" arrives here without one
    // and gets it back, while "C:/" still has its own and must not get a second.
    if (!escolhida.endsWith(QDir::separator()))
        escolhida += QDir::separator();
    // Checked before the text is set, since the edit's maximum length of 100 would cut a longer
    // path silently and leave a different folder. The separator just added counts too: 100
    // characters without it make 101 and are refused.
    if (escolhida.size() > 100) {
        MensagemSistema(u"Diretório Arquivo de Integração com mais de 100 caracteres!"_s, u"E"_s);
        return;
    }
    dbedtDirArqInt->setText(escolhida);
    // setText alone does not emit textEdited, which Qt keeps for changes made by the user.
    // Emitting it by hand makes the chosen folder count as typed for whoever listens to that
    // signal.
    Q_EMIT dbedtDirArqInt->textEdited(escolhida);
}

void TfrmParametrosSellOut::FormShow()
{
    if (!dados_.Active())
        dados_.Open();
    struct Titulo {
        const char16_t *campo;
        const char16_t *titulo;
    };
    static const Titulo kKelloggs[] = {
        {u"TIPO_MOVTO_VENDA", u"Tipo Movto Venda"},
        {u"TIPO_MOVTO_BONIFICACAO", u"Tipo Movto Bonificação"},
        {u"TIPO_MOVTO_DEVOLUCAO", u"Tipo Movto Devolução"},
        {u"TIPO_MOVTO_TRANSFERENCIA", u"Tipo Movto Transferência"},
        {u"PARAM_ENV_CLI", u"Clientes: 0-Todos | 1 - Ativos"},
        {u"PARAM_ENV_PRODS", u"Produtos: 0-Todos | 1 - Ativos"},
        {u"DIR_ARQ_SERV", u"Diretório"}};
    static const Titulo kJde[] = {{u"TIPO_MOVTO_VENDA", u"Tipo Movto Venda"},
                                  {u"TIPO_MOVTO_BONIFICACAO", u"Tipo Movto Bonif."},
                                  {u"TIPO_MOVTO_DEVOLUCAO", u"Tipo Movto Devol."},
                                  {u"TIPO_MOVTO_TRANSFERENCIA", u"Tipo Movto Transf."},
                                  {u"DIR_ARQ_SERV", u"Diretório"},
                                  {u"FTP_ENDERECO", u"Endereço FTP"}};
    // All columns are hidden first and only the titled ones shown again, so a selected column
    // without a title, such as COD_EMP or PARAM_EST_NFPD, stays out of the grid. A new column
    // needs a line in the title table to appear.
    for (const QString &nome : dados_.fieldNames())
        dados_.FieldByName(nome).SetVisible(false);
    // Generic because the two title tables differ in length; taken by reference, each array keeps
    // its size and the loop can run over it. Every name in a table has to be in the select as
    // well.
    const auto mostra = [&](const auto &titulos) {
        for (const Titulo &t : titulos) {
            db::Field &campo = dados_.FieldByName(QString::fromUtf16(t.campo));
            campo.SetDisplayLabel(QString::fromUtf16(t.titulo));
            campo.SetVisible(true);
        }
    };
    if (jde_)
        mostra(kJde);
    else
        mostra(kKelloggs);
    ui::TfrmTempManut::FormShow();
    // Hidden after the template's FormShow has run, which leaves the existing row to be altered
    // but none to be added or deleted.
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
    binder_->load();
    // A stored value that does not check rbAtividade, such as null, is shown as "Classificação",
    // so the pair never appears with neither button chosen.
    if (jde_ && !rbAtividade->isChecked())
        rbClassificacao->setChecked(true);
}

void TfrmParametrosSellOut::actSalvarExecute()
{
    if (!dados_.Active() || dados_.State() == db::DatasetState::Browse)
        return;
    // Brings the detail page forward before the checks, because a field on a hidden page could not
    // take the focus after a refusal.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    const ListasTiposMovtoDigitadas listas{dbedtTipoMovtoVenda->text(),
                                           dbedtTipoMovtoBonif->text(),
                                           dbedtTipoMovtoDevol->text(),
                                           dbedtTipoMovtoTransf->text()};
    // A result here means a refused list: the message is shown, the focus goes to that list and
    // the template's save is not reached, so the edit stays open.
    if (const auto f = ConfereListasTiposMovto(listas)) {
        MensagemSistema(f->mensagem, u"E"_s);
        pgcParametros->setCurrentIndex(0);
        // The names compared are the ones ConfereListasTiposMovto reports; one that matches none
        // of the three falls to the transfer list.
        QLineEdit *foco = f->lista == u"venda"         ? dbedtTipoMovtoVenda
                          : f->lista == u"bonificacao" ? dbedtTipoMovtoBonif
                          : f->lista == u"devolucao"   ? dbedtTipoMovtoDevol
                                                       : dbedtTipoMovtoTransf;
        foco->setFocus();
        return;
    }
    // A failed save ends as a message here, so the exception does not travel on through the Qt
    // slot that called.
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

// The false leaves out question 8 and the two extra columns, which are requested for the other
// table only.
TfrmKelloggsParametros::TfrmKelloggsParametros(QWidget *parent)
    : TfrmParametrosSellOut(u"VD_PARAM_KELLOGGS"_s, false, parent)
{
    setObjectName(u"TfrmKelloggsParametros"_s);
    setWindowTitle(Caption());
}

QString TfrmKelloggsParametros::Caption()
{
    return u":: Kelloggs - Parâmetros ::"_s;
}

// The true adds TIPO_IMPRESSAO_SETOR and FTP_ENDERECO to the select, question 8 to the tab and the
// JDE titles to the grid.
TfrmJdeParametros::TfrmJdeParametros(QWidget *parent)
    : TfrmParametrosSellOut(u"VD_PARAM_JDE"_s, true, parent)
{
    setObjectName(u"TfrmJdeParametros"_s);
    setWindowTitle(Caption());
}

QString TfrmJdeParametros::Caption()
{
    return u":: JDE - Parâmetros ::"_s;
}

} // namespace tarvo::integrations
