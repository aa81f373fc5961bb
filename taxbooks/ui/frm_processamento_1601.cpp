#include "taxbooks/ui/frm_processamento_1601.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

enum Coluna { ColFilial, ColInstituicao, ColIntermediario, ColTotal, ColIss, ColOutros };

QPushButton *botao(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QDateEdit *campoData(QWidget *parent, const QString &name)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    e->setMinimumWidth(110);
    return e;
}

QString dinheiro(const QVariant &v)
{
    return v.isNull() ? QString() : formatFloat(u"#,##0.00"_s, v.toDouble());
}

QVariant leDinheiro(const QString &texto)
{
    const std::optional<double> v = ValorDigitado(texto);
    return v ? QVariant(*v) : QVariant();
}

// The institution and intermediary cells: a list of the lookup rows; the cell keeps the ID,
// and leaving it adds the prefix (taxbooks/registro_1601.h).
class ParticipanteDelegate final : public QStyledItemDelegate {
public:
    ParticipanteDelegate(QList<Participante1601> lista, QObject *parent)
        : QStyledItemDelegate(parent), lista_(std::move(lista))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        for (const Participante1601 &p : lista_)
            combo->addItem(QString::number(p.id) + u" - "_s + p.razaoSocial, p.id);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        QString codigo = index.data(Qt::EditRole).toString();
        if (!codigo.isEmpty() && !codigo.at(0).isDigit())
            codigo.remove(0, 1);
        combo->setCurrentIndex(std::max(0, combo->findData(codigo.toInt())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const auto *combo = static_cast<QComboBox *>(editor);
        if (combo->currentIndex() >= 0)
            model->setData(index, QString::number(combo->currentData().toInt()), Qt::EditRole);
    }

private:
    QList<Participante1601> lista_;
};

// The totals grid tells whether a cell is being edited.
class GradeRegistro1601 final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    bool editando() const { return state() == QAbstractItemView::EditingState; }
};

} // namespace

QString TfrmProcessamento1601::Caption()
{
    return u":: Processamento Registro 1601 - SPED FISCAL ::"_s;
}

TfrmProcessamento1601::TfrmProcessamento1601(QWidget *parent)
    : TfrmProcessamento1601(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmProcessamento1601::TfrmProcessamento1601(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmProcessamento1601"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *filtro = new QGridLayout;
    cbbfilial = new QComboBox(this);
    cbbfilial->setObjectName(u"cbbfilial"_s);
    cbbfilial->setMinimumWidth(240);
    dtpIni = campoData(this, u"dtpIni"_s);
    dtpFim = campoData(this, u"dtpFim"_s);
    btnBuscar = botao(this, u"btnBuscar"_s, u"Buscar"_s);
    filtro->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    filtro->addWidget(cbbfilial, 1, 0);
    filtro->addWidget(new QLabel(u"Período: Data Inicial"_s, this), 0, 1);
    filtro->addWidget(dtpIni, 1, 1);
    filtro->addWidget(new QLabel(u"Data Final"_s, this), 0, 2);
    filtro->addWidget(dtpFim, 1, 2);
    filtro->addWidget(btnBuscar, 1, 3);
    filtro->setColumnStretch(4, 1);
    layout->addLayout(filtro);

    buildGrids();
    layout->addWidget(wdbgrdR1601DET, 1);
    auto *totais = new QHBoxLayout;
    lbltot = new QLabel(u"0"_s, this);
    lbltot->setObjectName(u"lbltot"_s);
    lbltotParcelas = new QLabel(u"0"_s, this);
    lbltotParcelas->setObjectName(u"lbltotParcelas"_s);
    totais->addStretch(1);
    totais->addWidget(new QLabel(u"Total R$ :"_s, this));
    totais->addWidget(lbltot);
    totais->addSpacing(24);
    totais->addWidget(new QLabel(u"Quantidade de Parcelas:"_s, this));
    totais->addWidget(lbltotParcelas);
    layout->addLayout(totais);

    auto *sped = new QHBoxLayout;
    cbbFilialSped = new QComboBox(this);
    cbbFilialSped->setObjectName(u"cbbFilialSped"_s);
    cbbFilialSped->setMinimumWidth(240);
    btnAdicionar = botao(this, u"btnAdicionar"_s, u"Adicionar"_s);
    btnExcluir = botao(this, u"btnExcluir"_s, u"Excluir"_s);
    sped->addWidget(new QLabel(u"Registro 1601 - Contemplará: "_s, this));
    sped->addWidget(cbbFilialSped);
    sped->addWidget(btnAdicionar);
    sped->addWidget(btnExcluir);
    sped->addStretch(1);
    layout->addLayout(sped);
    layout->addWidget(wdbgrdRegistro1601, 1);
    layout->addWidget(new QLabel(
        u"* Para edição de algum registro, usar o Click Duplo na linha do Registro "_s, this));

    auto *botoes = new QHBoxLayout;
    btnProcessar = botao(this, u"btnProcessar"_s, u"Processar"_s);
    btnFechar = botao(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    const auto liga = [this](QPushButton *b, void (TfrmProcessamento1601::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
    };
    liga(btnBuscar, &TfrmProcessamento1601::btnBuscarClick);
    liga(btnAdicionar, &TfrmProcessamento1601::btnAdicionarClick);
    liga(btnExcluir, &TfrmProcessamento1601::btnExcluirClick);
    liga(btnProcessar, &TfrmProcessamento1601::btnProcessarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QAction(this);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
}

TfrmProcessamento1601::~TfrmProcessamento1601()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmProcessamento1601::buildGrids()
{
    wdbgrdR1601DET = new QTableWidget(this);
    wdbgrdR1601DET->setObjectName(u"wdbgrdR1601DET"_s);
    wdbgrdR1601DET->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wdbgrdR1601DET->setSelectionBehavior(QAbstractItemView::SelectRows);
    wdbgrdR1601DET->setColumnCount(14);
    wdbgrdR1601DET->setHorizontalHeaderLabels(
        {u"Instituição"_s, u"Cód. Inst."_s, u"Intermediário"_s, u"Cód. Inter."_s, u"Filial"_s,
         u"Título"_s, u"Série"_s, u"Tipo"_s, u"Valor Parcela"_s, u"Valor Pago"_s,
         u"Data Vencimento"_s, u"Data"_s, u"Data Pagamento"_s, u"Cód. Forma Pagto."_s});
    wdbgrdR1601DET->setMinimumHeight(150);

    wdbgrdRegistro1601 = new GradeRegistro1601(this);
    wdbgrdRegistro1601->setObjectName(u"wdbgrdRegistro1601"_s);
    wdbgrdRegistro1601->setColumnCount(6);
    wdbgrdRegistro1601->setHorizontalHeaderLabels({u"Filial"_s, u"Instituição Financeira"_s,
                                                   u"Intermediário"_s, u"Total"_s, u"Total ISS"_s,
                                                   u"Total Outros"_s});
    wdbgrdRegistro1601->setEditTriggers(QAbstractItemView::DoubleClicked |
                                        QAbstractItemView::EditKeyPressed);
    wdbgrdRegistro1601->setMinimumHeight(120);
    connect(wdbgrdRegistro1601, &QTableWidget::itemChanged, this,
            &TfrmProcessamento1601::cellChanged);
}

void TfrmProcessamento1601::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmProcessamento1601::FormShow()
{
    const app::LookupScope scope = app::lookupScope(db_, operador().empresa, operador().usuario);
    for (QComboBox *combo : {cbbfilial, cbbFilialSped}) {
        PreencheComboFiliais(db_, scope, true, combo);
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    }
    cbbfilial->setFocus();
    dtpIni->setDate(QDate::currentDate());
    dtpFim->setDate(QDate::currentDate());
    wdbgrdRegistro1601->setItemDelegateForColumn(
        ColInstituicao, new ParticipanteDelegate(InstituicoesFinanceiras1601(db_), this));
    wdbgrdRegistro1601->setItemDelegateForColumn(
        ColIntermediario, new ParticipanteDelegate(Intermediarios1601(db_), this));
}

Operador1601 TfrmProcessamento1601::operador() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return Operador1601{db::currentCompany(), u.userCode, db::currentNickname()};
}

int TfrmProcessamento1601::filialDoCombo(const QComboBox *combo)
{
    return combo->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

void TfrmProcessamento1601::showParcelas()
{
    static const char *const colunas[] = {
        "INSTITUICAO", "INST",   "INTERMEDIARIO", "INTER",    "COD_FIL", "TITULO",   "SERIE",
        "TIPO",        "VR_PAR", "VR_PAGO",       "DT_VECTO", "DATA",    "DT_PAGTO", "COD_FPG"};
    wdbgrdR1601DET->setRowCount(int(parcelas_.size()));
    for (int r = 0; r < parcelas_.size(); ++r)
        for (int c = 0; c < 14; ++c) {
            const QVariant v = parcelas_.value(r, QString::fromLatin1(colunas[c]));
            auto *item = new QTableWidgetItem;
            if (c == 8 || c == 9) {
                item->setText(dinheiro(v));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (c >= 10 && c <= 12) {
                item->setText(v.toDate().toString(u"dd/MM/yyyy"_s));
            } else {
                item->setText(v.toString().trimmed());
            }
            wdbgrdR1601DET->setItem(r, c, item);
        }
    lbltotParcelas->setText(QString::number(parcelas_.size()));
    lbltot->setText(floatToText(TotalPagoParcelas1601(parcelas_)));
}

void TfrmProcessamento1601::showLinha(int row)
{
    const Linha1601 &l = linhas_[row];
    const QString textos[] = {QString::number(l.codDiv), l.codPartIp,        l.codPartIt,
                              dinheiro(l.totVs),         dinheiro(l.totIss), dinheiro(l.totOutros)};
    preenchendo_ = true;
    for (int c = 0; c < 6; ++c) {
        // Kept, not replaced: the cell may be the one whose change is being handled.
        if (QTableWidgetItem *item = wdbgrdRegistro1601->item(row, c)) {
            item->setText(textos[c]);
            continue;
        }
        auto *item = new QTableWidgetItem(textos[c]);
        if (c == ColFilial)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c >= ColTotal)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wdbgrdRegistro1601->setItem(row, c, item);
    }
    preenchendo_ = false;
}

void TfrmProcessamento1601::showLinhas()
{
    wdbgrdRegistro1601->clearContents();
    wdbgrdRegistro1601->setRowCount(int(linhas_.size()));
    for (int r = 0; r < linhas_.size(); ++r)
        showLinha(r);
}

void TfrmProcessamento1601::cellChanged(QTableWidgetItem *item)
{
    if (preenchendo_ || item->row() >= linhas_.size())
        return;
    Linha1601 &l = linhas_[item->row()];
    switch (item->column()) {
    case ColInstituicao:
        l.codPartIp = item->text();
        SaiInstituicao1601(l);
        break;
    case ColIntermediario:
        l.codPartIt = item->text();
        SaiIntermediario1601(l);
        break;
    case ColTotal:
        l.totVs = leDinheiro(item->text());
        SaiTotal1601(l, Total1601::Vendas);
        break;
    case ColIss:
        l.totIss = leDinheiro(item->text());
        SaiTotal1601(l, Total1601::Iss);
        break;
    case ColOutros:
        l.totOutros = leDinheiro(item->text());
        SaiTotal1601(l, Total1601::Outros);
        break;
    default:
        return;
    }
    showLinha(item->row());
}

void TfrmProcessamento1601::btnBuscarClick()
{
    // A row being edited is finished (or cancelled) first.
    if (static_cast<GradeRegistro1601 *>(wdbgrdRegistro1601)->editando())
        return;
    lbltotParcelas->setText(u"0"_s);
    const int filial = filialDoCombo(cbbfilial);
    try {
        parcelas_ =
            PesquisaParcelas1601(db_, operador().empresa, filial, dtpIni->date(), dtpFim->date());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    showParcelas();
    linhas_.clear();
    showLinhas();
    if (parcelas_.isEmpty()) {
        MensagemSistema(u"Pesquisa não retornou registros!"_s, u"I"_s);
        return;
    }
    try {
        // Stamped by the server's clock, as the details are when stored.
        linhas_ = ConsultaTotais1601(db_, operador(), filial, dtpIni->date(), dtpFim->date(),
                                     db_.serverDateTime());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    showLinhas();
}

void TfrmProcessamento1601::btnAdicionarClick()
{
    const int filial = filialDoCombo(cbbFilialSped);
    if (filial == 0) {
        MensagemSistema(u"Selecione uma Filial para o cadastro"_s, u"E"_s);
        cbbFilialSped->setFocus();
        return;
    }
    linhas_.append(NovaLinha1601(operador(), filial, dtpIni->date(), db_.serverDateTime()));
    showLinhas();
    wdbgrdRegistro1601->setCurrentCell(int(linhas_.size()) - 1, ColInstituicao);
    cbbFilialSped->setFocus();
}

void TfrmProcessamento1601::btnExcluirClick()
{
    const int row = wdbgrdRegistro1601->currentRow();
    if (row < 0 || row >= linhas_.size())
        return;
    linhas_.removeAt(row);
    showLinhas();
}

void TfrmProcessamento1601::btnProcessarClick()
{
    if (!ConfirmacaoSistema(u"Caso haja dados processados no periodo escolhido, os mesmos serão "
                            u"substituidos pelo novo processamento!\nDeseja continuar?"_s,
                            u"S"_s))
        return;
    try {
        GravaDadosRegistro1601(db_, operador(), filialDoCombo(cbbfilial), dtpIni->date(),
                               dtpFim->date(), linhas_, parcelas_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    MensagemSistema(u"Registros processados com Sucesso! "_s, u"I"_s);
}

} // namespace tarvo::taxbooks
