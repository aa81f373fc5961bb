#include "invoicing/ui/frm_grupos_item_nf.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "invoicing/nota_digitada_exportacao.h"
#include "invoicing/nota_digitada_referencias.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botaoGrupo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QTableWidget *gradeGrupo(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

QLineEdit *campoGrupo(QWidget *pai, const char *nome, int tamanho)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

double numeroGrupo(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return 0;
    try {
        return TextoParaValor(t);
    } catch (const std::exception &) {
        return 0;
    }
}

// The line's product description, as the product register holds it.
QString descricaoGrupo(db::Database &db, const NotaDigitada &nota, const RegistroNf &linha)
{
    return app::DescricaoProduto(db, nota.codEmp,
                                 linha.value(u"PRODUTO"_s).toString().trimmed().toInt())
        .value_or(QString())
        .trimmed();
}

const ItemRascunhoNf *linhaGrupo(const NotaDigitada &nota, int item)
{
    for (const ItemRascunhoNf &ir : nota.itens)
        if (ir.item == item)
            return &ir;
    return nullptr;
}

void celulaGrupo(QTableWidget *g, int r, int c, const QString &t, bool direita)
{
    auto *cel = new QTableWidgetItem(t);
    if (direita)
        cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, cel);
}

} // namespace

TfrmDadosExportacao::TfrmDadosExportacao(db::Database &db, NotaDigitada &nota, bool edita,
                                         QWidget *parent)
    : QDialog(parent), nota_(nota), edita_(edita)
{
    setObjectName(u"frmDadosExportacao"_s);
    setWindowTitle(u":: Dados da Exportação ::"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    wwdblckUFEmbarque = new QComboBox(this);
    wwdblckUFEmbarque->setObjectName(u"wwdblckUFEmbarque"_s);
    QSqlQuery q = db.exec(u"SELECT SIGLA FROM T_ESTADOS WHERE SIGLA <> 'EX' ORDER BY SIGLA"_s);
    while (q.next())
        wwdblckUFEmbarque->addItem(q.value(0).toString().trimmed(),
                                   q.value(0).toString().trimmed());
    const QString ufFilial =
        db.scalar(u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {nota.codEmp, nota.codDiv})
            .toString()
            .trimmed();
    // Only a keyed invoice gets a new export header; one being viewed shows what it has.
    const RegistroNf cabecalho =
        edita ? CabecalhoExportacao(nota, ufFilial)
              : nota.exportacao.value_or(RegistroNf(u"NF_LANC_EXPORTACAO"_s));
    wwdblckUFEmbarque->setCurrentIndex(
        wwdblckUFEmbarque->findData(cabecalho.value(u"UF_SAIDA_PAIS"_s).toString().trimmed()));
    dbedtLocalEmbarque = campoGrupo(this, "dbedtLocalEmbarque", 60);
    dbedtLocalEmbarque->setText(cabecalho.value(u"LOCAL_EXPORTACAO"_s).toString());
    dbedtLocalDespacho = campoGrupo(this, "dbedtLocalDespacho", 60);
    dbedtLocalDespacho->setText(cabecalho.value(u"LOCAL_DESPACHO"_s).toString());
    for (QLineEdit *e : {dbedtLocalEmbarque, dbedtLocalDespacho})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) { e->setText(t.toUpper()); });
    cxbtnConfirmar = botaoGrupo(this, "cxbtnConfirmar", u"Confirmar"_s);
    cxbtnCancelar = botaoGrupo(this, "cxbtnCancelar", u"Cancelar"_s);
    auto *f = new QFormLayout;
    f->addRow(u"UF de Embarque ou de transposição de fronteira"_s, wwdblckUFEmbarque);
    f->addRow(u"Local de embarque ou de transposição de fronteira (até 60 caracteres)"_s,
              dbedtLocalEmbarque);
    f->addRow(u"Local de despacho (até 60 caracteres)"_s, dbedtLocalDespacho);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(cxbtnConfirmar);
    base->addWidget(cxbtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(f);
    layout->addLayout(base);
    connect(cxbtnConfirmar, &QPushButton::clicked, this, [this] { cxbtnConfirmarClick(); });
    connect(cxbtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmDadosExportacao::cxbtnConfirmarClick()
{
    if (!edita_)
        return false;
    RegistroNf c = nota_.exportacao.value_or(RegistroNf(u"NF_LANC_EXPORTACAO"_s));
    c.set(u"UF_SAIDA_PAIS"_s, wwdblckUFEmbarque->currentData())
        .set(u"LOCAL_EXPORTACAO"_s, dbedtLocalEmbarque->text())
        .set(u"LOCAL_DESPACHO"_s, dbedtLocalDespacho->text());
    if (const std::optional<RecusaRegistro> r = ConfirmaCabecalhoExportacao(nota_, c)) {
        MensagemSistema(r->mensagem, u"I"_s);
        dbedtLocalEmbarque->setFocus();
        return false;
    }
    accept();
    return true;
}

TfrmDadosItemExportacao::TfrmDadosItemExportacao(db::Database &db, NotaDigitada &nota, int item,
                                                 bool edita, QWidget *parent)
    : QDialog(parent), nota_(nota), item_(item), edita_(edita)
{
    setObjectName(u"frmDadosItemExportacao"_s);
    setWindowTitle(u":: Grupo de Exportação do Produto ::"_s);
    const ItemRascunhoNf *l = linhaGrupo(nota, item);
    auto *produto =
        new QLabel(l ? u"Código: %1   Descrição: %2   Quantidade: %3"_s.arg(
                           l->campos.value(u"PRODUTO"_s).toString().trimmed(),
                           descricaoGrupo(db, nota, l->campos),
                           formatFloat(u"#,###0.000"_s, l->campos.value(u"QTD"_s).toDouble()))
                     : QString(),
                   this);
    wwdbgrdGrupoExportacao = gradeGrupo(this, "wwdbgrdGrupoExportacao",
                                        {u"Seq"_s, u"Num Drawback"_s, u"Registro de Exportação"_s,
                                         u"Quantidade exportada"_s, u"Chave Acesso NFe"_s});
    dbedtDrawback = campoGrupo(this, "dbedtDrawback", 11);
    dbedtDrawback->setToolTip(u"Número do ato concessório de Drawback"_s);
    dbedtRegExportacao = campoGrupo(this, "dbedtRegExportacao", 12);
    dbedtRegExportacao->setToolTip(u"Número do Registro de Exportação"_s);
    dbedtQtdExportada = campoGrupo(this, "dbedtQtdExportada", 20);
    dbedtQtdExportada->setToolTip(u"Quantidade do item realmente exportado"_s);
    dbedtChaveNFe = campoGrupo(this, "dbedtChaveNFe", 44);
    dbedtChaveNFe->setToolTip(u"Chave de Acesso da NF-e recebida para exportação"_s);
    cxbtnAdicionar = botaoGrupo(this, "cxbtnAdicionar", u"Adicionar"_s);
    cxbtnEditar = botaoGrupo(this, "cxbtnEditar", u"Editar"_s);
    cxbtnSalvar = botaoGrupo(this, "cxbtnSalvar", u"Salvar"_s);
    cxbtnCancelar = botaoGrupo(this, "cxbtnCancelar", u"Cancelar"_s);
    cxbtnRemover = botaoGrupo(this, "cxbtnRemover", u"Remover"_s);
    auto *f = new QFormLayout;
    f->addRow(u"Num Drawback"_s, dbedtDrawback);
    f->addRow(u"Registro de Exportação"_s, dbedtRegExportacao);
    f->addRow(u"Quantidade exportada"_s, dbedtQtdExportada);
    f->addRow(u"Chave Acesso NFe"_s, dbedtChaveNFe);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cxbtnAdicionar, cxbtnEditar, cxbtnSalvar, cxbtnCancelar, cxbtnRemover})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(produto);
    layout->addWidget(wwdbgrdGrupoExportacao);
    layout->addLayout(f);
    layout->addLayout(botoes);
    connect(cxbtnAdicionar, &QPushButton::clicked, this,
            &TfrmDadosItemExportacao::cxbtnAdicionarClick);
    connect(cxbtnEditar, &QPushButton::clicked, this, &TfrmDadosItemExportacao::cxbtnEditarClick);
    connect(cxbtnSalvar, &QPushButton::clicked, this, &TfrmDadosItemExportacao::cxbtnSalvarClick);
    connect(cxbtnCancelar, &QPushButton::clicked, this,
            &TfrmDadosItemExportacao::cxbtnCancelarClick);
    connect(cxbtnRemover, &QPushButton::clicked, this, &TfrmDadosItemExportacao::cxbtnRemoverClick);
    mostra();
    ModoNavegacaoExportacao(true);
}

void TfrmDadosItemExportacao::mostra()
{
    const std::vector<RegistroNf> &linhas = nota_.exportacaoItens[item_];
    wwdbgrdGrupoExportacao->setRowCount(int(linhas.size()));
    for (int r = 0; r < int(linhas.size()); ++r) {
        const RegistroNf &e = linhas[std::size_t(r)];
        celulaGrupo(wwdbgrdGrupoExportacao, r, 0, e.value(u"SEQ"_s).toString(), true);
        celulaGrupo(wwdbgrdGrupoExportacao, r, 1, e.value(u"NUM_DRAWBACK"_s).toString(), false);
        celulaGrupo(wwdbgrdGrupoExportacao, r, 2, e.value(u"REG_EXPORTACAO"_s).toString(), false);
        celulaGrupo(wwdbgrdGrupoExportacao, r, 3,
                    formatFloat(u"#,###0.000"_s, e.value(u"QTD_EXPORTADA"_s).toDouble()), true);
        celulaGrupo(wwdbgrdGrupoExportacao, r, 4, e.value(u"CHAVE_ACESSO_NFE"_s).toString(), false);
    }
}

void TfrmDadosItemExportacao::ModoNavegacaoExportacao(bool navegacao)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cxbtnAdicionar, cxbtnEditar, cxbtnRemover,
                                                       wwdbgrdGrupoExportacao})
        w->setEnabled(edita_ && navegacao);
    for (QWidget *w :
         std::initializer_list<QWidget *>{cxbtnSalvar, cxbtnCancelar, dbedtDrawback,
                                          dbedtRegExportacao, dbedtQtdExportada, dbedtChaveNFe})
        w->setEnabled(edita_ && !navegacao);
    if (navegacao)
        emEdicao_ = -2;
}

void TfrmDadosItemExportacao::cxbtnAdicionarClick()
{
    if (!edita_)
        return;
    for (QLineEdit *e : {dbedtDrawback, dbedtRegExportacao, dbedtQtdExportada, dbedtChaveNFe})
        e->clear();
    ModoNavegacaoExportacao(false);
    emEdicao_ = -1;
    dbedtDrawback->setFocus();
}

void TfrmDadosItemExportacao::cxbtnEditarClick()
{
    const int r = wwdbgrdGrupoExportacao->currentRow();
    const std::vector<RegistroNf> &linhas = nota_.exportacaoItens[item_];
    if (!edita_ || r < 0 || r >= int(linhas.size()))
        return;
    const RegistroNf &e = linhas[std::size_t(r)];
    dbedtDrawback->setText(e.value(u"NUM_DRAWBACK"_s).toString());
    dbedtRegExportacao->setText(e.value(u"REG_EXPORTACAO"_s).toString());
    dbedtQtdExportada->setText(formatFloat(e.value(u"QTD_EXPORTADA"_s).toDouble(), 4, false));
    dbedtChaveNFe->setText(e.value(u"CHAVE_ACESSO_NFE"_s).toString());
    ModoNavegacaoExportacao(false);
    emEdicao_ = r;
}

void TfrmDadosItemExportacao::cxbtnSalvarClick()
{
    if (!edita_ || emEdicao_ == -2)
        return;
    RegistroNf linha = emEdicao_ >= 0 ? nota_.exportacaoItens[item_][std::size_t(emEdicao_)]
                                      : NovaLinhaExportacao(nota_, item_);
    linha.set(u"NUM_DRAWBACK"_s, dbedtDrawback->text().trimmed())
        .set(u"REG_EXPORTACAO"_s, dbedtRegExportacao->text().trimmed())
        .set(u"QTD_EXPORTADA"_s, numeroGrupo(dbedtQtdExportada))
        .set(u"CHAVE_ACESSO_NFE"_s, dbedtChaveNFe->text().trimmed());
    if (const std::optional<RecusaRegistro> r =
            SalvaLinhaExportacao(nota_, item_, emEdicao_, linha)) {
        MensagemSistema(r->mensagem, u"I"_s);
        (r->campo == u"NUM_DRAWBACK"_s       ? dbedtDrawback
         : r->campo == u"REG_EXPORTACAO"_s   ? dbedtRegExportacao
         : r->campo == u"CHAVE_ACESSO_NFE"_s ? dbedtChaveNFe
                                             : dbedtQtdExportada)
            ->setFocus();
        return;
    }
    ModoNavegacaoExportacao(true);
    mostra();
}

void TfrmDadosItemExportacao::cxbtnCancelarClick()
{
    ModoNavegacaoExportacao(true);
}

void TfrmDadosItemExportacao::cxbtnRemoverClick()
{
    if (!edita_)
        return;
    RemoveLinhaExportacao(nota_, item_, wwdbgrdGrupoExportacao->currentRow());
    mostra();
    if (wwdbgrdGrupoExportacao->rowCount() > 0)
        wwdbgrdGrupoExportacao->setCurrentCell(0, 0);
}

void TfrmDadosItemExportacao::done(int r)
{
    if (emEdicao_ != -2) {
        MensagemSistema(u"Salve ou cancele o registro pendente para prosseguir!"_s, u"I"_s);
        return;
    }
    for (const std::optional<QString> &recusa :
         {ValidaSomaQtdExportada(nota_, item_), ValidaDrawbackItem(nota_, item_)})
        if (recusa) {
            MensagemSistema(*recusa, u"I"_s);
            wwdbgrdGrupoExportacao->setFocus();
            return;
        }
    QDialog::done(r);
}

TfrmLoteMedIt::TfrmLoteMedIt(db::Database &db, NotaDigitada &nota, int item, bool edita,
                             QWidget *parent)
    : QDialog(parent), db_(db), nota_(nota), item_(item), edita_(edita)
{
    setObjectName(u"frmLoteMedIt"_s);
    setWindowTitle(u":: Lote de Medicamento ::"_s);
    const ItemRascunhoNf *l = linhaGrupo(nota, item);
    auto *produto = new QLabel(l ? l->campos.value(u"PRODUTO"_s).toString().trimmed() + u" - "_s +
                                       descricaoGrupo(db, nota, l->campos)
                                 : QString(),
                               this);
    wwDBGrid1 = gradeGrupo(
        this, "wwDBGrid1",
        {u"Lote"_s, u"Quantidade"_s, u"Dt. Fabricação"_s, u"Dt. Validade"_s, u"Valor PMC"_s});
    edtLote = campoGrupo(this, "edtLote", 20);
    edtQtd = campoGrupo(this, "edtQtd", 15);
    const auto data = [this](const char *nome) {
        auto *d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QLatin1String(nome));
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        return d;
    };
    dtFabric = data("dtFabric");
    dtValidade = data("dtValidade");
    edtVrPmc = campoGrupo(this, "edtVrPmc", 18);
    edtVrPmc->setReadOnly(true);
    edtVrPmc->setAlignment(Qt::AlignRight);
    btnNovoLote = botaoGrupo(this, "btnNovoLote", u"Novo"_s);
    btnAltLote = botaoGrupo(this, "btnAltLote", u"Alterar"_s);
    btnSalvarLote = botaoGrupo(this, "btnSalvarLote", u"Salvar"_s);
    BtnExcLote = botaoGrupo(this, "BtnExcLote", u"Excluir"_s);
    btnFechar = botaoGrupo(this, "btnFechar", u"Sair"_s);
    auto *f = new QFormLayout;
    f->addRow(u"Lote"_s, edtLote);
    f->addRow(u"Quantidade"_s, edtQtd);
    f->addRow(u"Dt. Fabricação"_s, dtFabric);
    f->addRow(u"Dt. Validade"_s, dtValidade);
    f->addRow(u"Valor PMC"_s, edtVrPmc);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnNovoLote, btnAltLote, btnSalvarLote, BtnExcLote})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Produto"_s, this));
    layout->addWidget(produto);
    layout->addWidget(wwDBGrid1);
    layout->addLayout(f);
    layout->addLayout(botoes);
    connect(btnNovoLote, &QPushButton::clicked, this, &TfrmLoteMedIt::btnNovoLoteClick);
    connect(btnAltLote, &QPushButton::clicked, this, &TfrmLoteMedIt::btnAltLoteClick);
    connect(btnSalvarLote, &QPushButton::clicked, this, &TfrmLoteMedIt::btnSalvarLoteClick);
    connect(BtnExcLote, &QPushButton::clicked, this, &TfrmLoteMedIt::BtnExcLoteClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnNovoLote, btnAltLote, btnSalvarLote, BtnExcLote})
        w->setEnabled(edita_);
    mostra();
}

void TfrmLoteMedIt::mostra()
{
    const ItemRascunhoNf *l = linhaGrupo(nota_, item_);
    const std::vector<RegistroNf> lotes = l ? l->lotes : std::vector<RegistroNf>{};
    wwDBGrid1->setRowCount(int(lotes.size()));
    for (int r = 0; r < int(lotes.size()); ++r) {
        const RegistroNf &lote = lotes[std::size_t(r)];
        celulaGrupo(wwDBGrid1, r, 0, lote.value(u"LOTE"_s).toString(), false);
        celulaGrupo(wwDBGrid1, r, 1, formatFloat(u"0.000"_s, lote.value(u"QTD"_s).toDouble()),
                    true);
        celulaGrupo(wwDBGrid1, r, 2,
                    lote.value(u"DT_FABRIC"_s).toDateTime().toString(u"dd/MM/yyyy"_s), false);
        celulaGrupo(wwDBGrid1, r, 3,
                    lote.value(u"DT_VALIDADE"_s).toDateTime().toString(u"dd/MM/yyyy"_s), false);
        celulaGrupo(wwDBGrid1, r, 4, formatFloat(u"0.00"_s, lote.value(u"VR_PMC"_s).toDouble()),
                    true);
    }
}

void TfrmLoteMedIt::btnNovoLoteClick()
{
    if (!edita_)
        return;
    RegistroNf lote;
    if (const std::optional<QString> r = NovoLoteMedicamento(nota_, item_, lote)) {
        MensagemSistema(*r, u"I"_s);
        return;
    }
    pendente_ = lote;
    emEdicao_ = -1;
    edtLote->clear();
    edtQtd->clear();
    edtVrPmc->setText(formatFloat(u"0.00"_s, lote.value(u"VR_PMC"_s).toDouble()));
    edtLote->setFocus();
}

void TfrmLoteMedIt::btnAltLoteClick()
{
    const int r = wwDBGrid1->currentRow();
    const ItemRascunhoNf *l = linhaGrupo(nota_, item_);
    if (!edita_ || !l || r < 0 || r >= int(l->lotes.size()))
        return;
    pendente_ = l->lotes[std::size_t(r)];
    emEdicao_ = r;
    edtLote->setText(pendente_.value(u"LOTE"_s).toString());
    edtQtd->setText(formatFloat(pendente_.value(u"QTD"_s).toDouble(), 3, false));
    dtFabric->setDate(pendente_.value(u"DT_FABRIC"_s).toDateTime().date());
    dtValidade->setDate(pendente_.value(u"DT_VALIDADE"_s).toDateTime().date());
    edtVrPmc->setText(formatFloat(u"0.00"_s, pendente_.value(u"VR_PMC"_s).toDouble()));
}

void TfrmLoteMedIt::btnSalvarLoteClick()
{
    if (!edita_ || emEdicao_ == -2)
        return;
    RegistroNf lote = pendente_;
    lote.set(u"LOTE"_s, edtLote->text())
        .set(u"QTD"_s, numeroGrupo(edtQtd))
        .set(u"DT_FABRIC"_s, QDateTime(dtFabric->date(), QTime(0, 0)))
        .set(u"DT_VALIDADE"_s, QDateTime(dtValidade->date(), QTime(0, 0)));
    // The lot stays pending when refused, to be corrected.
    if (const std::optional<QString> r =
            SalvaLoteMedicamento(nota_, item_, emEdicao_, lote, db_.serverDateTime())) {
        MensagemSistema(*r, u"I"_s);
        return;
    }
    emEdicao_ = -2;
    mostra();
}

void TfrmLoteMedIt::BtnExcLoteClick()
{
    const int r = wwDBGrid1->currentRow();
    if (!edita_ || r < 0 || !ConfirmacaoSistema(u"Confirma exclusão do Lote?"_s, u"N"_s))
        return;
    for (ItemRascunhoNf &ir : nota_.itens)
        if (ir.item == item_ && r < int(ir.lotes.size()))
            ir.lotes.erase(ir.lotes.begin() + r);
    mostra();
}

} // namespace tarvo::invoicing
