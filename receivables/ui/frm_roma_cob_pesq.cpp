#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/composicao_romaneio_cobranca.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "receivables/ui/grades.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// "dd/mm/yy" with the year in this century; no date for an empty or impossible text.
QDate dataPesquisa(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yy"_s);
    return d.isValid() ? d.addYears(100) : QDate();
}

QLineEdit *caixaData(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setPlaceholderText(u"dd/mm/aa"_s);
    e->setMaxLength(8);
    e->setMaximumWidth(90);
    return e;
}

} // namespace

TfrmRomaCobPesq::TfrmRomaCobPesq(db::Database &db, QWidget *parent)
    : TfrmPesqViagem(db, Viagem::Cobranca, u"frmRomaCobPesq"_s, Caption(), parent, false)
{
    auto *tipo = new QGroupBox(u"Tipo da Pesquisa"_s, this);
    auto *ht = new QHBoxLayout(tipo);
    rdbCodigo = new QRadioButton(u"Código"_s, tipo);
    rdbDataVendedor = new QRadioButton(u"Data/Vendedor"_s, tipo);
    ht->addWidget(rdbCodigo);
    ht->addWidget(rdbDataVendedor);

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtCodigo));
    edtCodigo->setMaximumWidth(110);
    edtCodigo->installEventFilter(this);
    mskDataInicial = caixaData(u"mskDataInicial"_s, this);
    mskDataFinal = caixaData(u"mskDataFinal"_s, this);
    dblVendedor = new QComboBox(this);
    dblVendedor->setObjectName(u"dblVendedor"_s);
    dblVendedor->setMinimumWidth(240);
    btnPesquisar = new QPushButton(u"&Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setAutoDefault(false);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);

    auto *campos = new QHBoxLayout;
    const std::pair<const char16_t *, QWidget *> rotulos[] = {{u"Código", edtCodigo},
                                                             {u"Data Inicial", mskDataInicial},
                                                             {u"Data Final", mskDataFinal},
                                                             {u"Vendedor", dblVendedor}};
    for (const auto &r : rotulos) {
        auto *l = new QLabel(QString::fromUtf16(r.first), this);
        l->setBuddy(r.second);
        // A hidden field hides its label with it.
        r.second->setProperty("rotulo", QVariant::fromValue<QObject *>(l));
        campos->addWidget(l);
        campos->addWidget(r.second);
    }
    campos->addStretch();
    campos->addWidget(btnPesquisar);
    grdResultado =
        gradeSomenteLeitura(this, u"grdResultado"_s, {u"Código"_s, u"Data"_s, u"Situação"_s});
    grdResultado->horizontalHeader()->setStretchLastSection(true);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tipo);
    layout->addLayout(campos);
    layout->addWidget(grdResultado, 1);
    layout->addLayout(rodape);
    resize(720, 420);
    ligaGrade();

    rdbCodigo->setChecked(true);
    TipoPesquisaAlterado();
    connect(rdbCodigo, &QRadioButton::toggled, this,
            [this] { ui::guarded([this] { TipoPesquisaAlterado(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConsultaComposicao(); }); });
    connect(edtCodigo, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { ConsultaComposicao(); }); });
    for (QLineEdit *data : {mskDataInicial, mskDataFinal})
        connect(data, &QLineEdit::editingFinished, this, [this, data] { ValidaDataDigitada(data); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmRomaCobPesq::~TfrmRomaCobPesq()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmRomaCobPesq::Caption()
{
    return u":: Pesquisa Cobrança ::"_s;
}

QString &TfrmRomaCobPesq::ModoChamada()
{
    static QString modo;
    return modo;
}

void TfrmRomaCobPesq::tituloVermelho(int coluna)
{
    for (int c = 0; c < grdResultado->columnCount(); ++c) {
        if (QTableWidgetItem *t = grdResultado->horizontalHeaderItem(c))
            t->setForeground(c == coluna ? QBrush(Qt::red) : palette().windowText());
    }
}

void TfrmRomaCobPesq::TipoPesquisaAlterado()
{
    const bool codigo = rdbCodigo->isChecked();
    const auto mostra = [](QWidget *w, bool sim) {
        w->setVisible(sim);
        if (auto *l = qobject_cast<QWidget *>(w->property("rotulo").value<QObject *>()))
            l->setVisible(sim);
    };
    mostra(edtCodigo, codigo);
    for (QWidget *w : {static_cast<QWidget *>(mskDataInicial), static_cast<QWidget *>(mskDataFinal),
                       static_cast<QWidget *>(dblVendedor)})
        mostra(w, !codigo);
    if (codigo) {
        edtCodigo->clear();
        edtCodigo->setFocus();
        tituloVermelho(0);
        return;
    }
    mskDataInicial->clear();
    mskDataFinal->clear();
    dblVendedor->clear();
    dblVendedor->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(app::SqlVendedoresPorNome(db_, true), {db::currentCompany()});
    while (q.next())
        dblVendedor->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    mskDataInicial->setFocus();
    tituloVermelho(1);
}

bool TfrmRomaCobPesq::ValidaDataDigitada(QLineEdit *data)
{
    const QString texto = data->text().trimmed();
    if (texto.isEmpty() || dataPesquisa(texto).isValid())
        return true;
    MensagemSistema(u"A data "_s + texto + u" é inválida."_s, u"I"_s);
    data->setFocus();
    return false;
}

bool TfrmRomaCobPesq::ConsistirDataComposicao()
{
    const auto falha = [](const QString &mensagem, QLineEdit *campo) {
        MensagemSistema(mensagem, u"I"_s);
        campo->setFocus();
        return false;
    };
    if (mskDataInicial->text().trimmed().isEmpty())
        return falha(u"Informe a data inicial"_s, mskDataInicial);
    if (mskDataFinal->text().trimmed().isEmpty())
        return falha(u"Informe a data final"_s, mskDataFinal);
    if (!ValidaDataDigitada(mskDataInicial) || !ValidaDataDigitada(mskDataFinal))
        return false;
    if (dataPesquisa(mskDataInicial->text()) > dataPesquisa(mskDataFinal->text()))
        return falha(u"A data inicial é maior que a data final"_s, mskDataInicial);
    return true;
}

void TfrmRomaCobPesq::ConsultaComposicao()
{
    FiltroRomaneioCobranca filtro;
    QString vazio;
    if (rdbCodigo->isChecked()) {
        if (edtCodigo->text().trimmed().isEmpty()) {
            MensagemSistema(u"Informe o código"_s, u"I"_s);
            edtCodigo->setFocus();
            return;
        }
        filtro.romId = edtCodigo->text().trimmed().toInt();
        vazio = u"Não há Composição cadastrado com este código"_s;
    } else {
        const bool semDatas = mskDataInicial->text().trimmed().isEmpty() &&
                              mskDataFinal->text().trimmed().isEmpty();
        filtro.codVend = dblVendedor->currentIndex() > 0 ? dblVendedor->currentData() : QVariant();
        if (filtro.codVend.isNull() && semDatas) {
            MensagemSistema(u"Informe um intervalo de data ou o vendedor"_s, u"I"_s);
            dblVendedor->setFocus();
            return;
        }
        if (!semDatas || filtro.codVend.isNull()) {
            if (!ConsistirDataComposicao())
                return;
            filtro.inicio = dataPesquisa(mskDataInicial->text());
            filtro.fim = dataPesquisa(mskDataFinal->text());
        }
        vazio = filtro.codVend.isNull()
                    ? u"Não há Composição cadastrado neste intervalo de datas"_s
                : semDatas ? u"Não há Composição cadastrada para este vendedor."_s
                           : u"Não há Composição cadastrada para este vendedor no intervalo de"
                             " datas solicitadas."_s;
    }
    const db::RowSet rows = PesquisaRomaneiosCobranca(db_, db::currentCompany(), filtro);
    iniciaGrade(grdResultado, int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        celulaInteiro(grdResultado, r, 0, rows.value(r, u"ROMID"_s).toInt());
        celulaData(grdResultado, r, 1, db::toDate(rows.value(r, u"DATA"_s)));
        celulaTexto(grdResultado, r, 2, rows.value(r, u"SITUACAO"_s).toString());
    }
    if (rows.isEmpty()) {
        MensagemSistema(vazio, u"I"_s);
        return;
    }
    grdResultado->setCurrentCell(0, 0);
    grdResultado->setFocus();
}

bool TfrmRomaCobPesq::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodigo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        grdResultado->setFocus();
        return true;
    }
    return TfrmPesqViagem::eventFilter(watched, event);
}

} // namespace tarvo::receivables
