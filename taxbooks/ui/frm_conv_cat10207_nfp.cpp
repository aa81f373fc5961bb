#include "taxbooks/ui/frm_conv_cat10207_nfp.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/rich_text_log.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

QAction *acao(QWidget *dono, const QString &nome, const QString &texto, const QKeySequence &tecla)
{
    auto *a = new QAction(texto, dono);
    a->setObjectName(nome);
    a->setShortcut(tecla);
    dono->addAction(a);
    return a;
}

} // namespace

TfrmConvCAT10207NFPaulista::TfrmConvCAT10207NFPaulista(QWidget *parent)
    : TfrmConvCAT10207NFPaulista(db::TRyApplicationContext::ADOConnection(),
                                 db::currentCompany(), parent)
{
}

TfrmConvCAT10207NFPaulista::TfrmConvCAT10207NFPaulista(db::Database &db, int empresa,
                                                       QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), empresa_(empresa)
{
    setObjectName(u"frmConvCAT10207NFPaulista"_s);
    setWindowTitle(Caption());
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar,
                       actGrid, actLocalizar}) {
        a->setEnabled(false);
        a->setShortcut(QKeySequence());
    }
    actGerarArq = acao(this, u"actGerarArq"_s, u"&Gerar Arquivo"_s, QKeySequence(u"Ctrl+G"_s));
    actAbrirArq = acao(this, u"actAbrirArq"_s, u"A&brir Arquivo"_s, QKeySequence(u"Ctrl+B"_s));
    actSalvarLog = acao(this, u"actSalvarLog"_s, u"&Salvar"_s, QKeySequence());
    actOpenDialog = acao(this, u"actOpenDialog"_s, u"..."_s, QKeySequence(u"Ctrl+O"_s));
    QAction *primeira = tlbButton->actions().value(0);
    const struct {
        QAction *acao;
        const char16_t *botao;
    } botoes[] = {{actGerarArq, u"sbtGerarSint"}, {actAbrirArq, u"SpeedButton1"},
                  {actSalvarLog, u"SpeedButton2"}};
    for (const auto &b : botoes) {
        tlbButton->insertAction(primeira, b.acao);
        tlbButton->widgetForAction(b.acao)->setObjectName(QString::fromUtf16(b.botao));
    }

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(6, 4, 6, 4);
    auto *grupo = new QGroupBox(body());
    grupo->setObjectName(u"grbFiltros"_s);
    auto *grade = new QGridLayout(grupo);
    grade->addWidget(new QLabel(u"Filial"_s, grupo), 0, 0);
    cbbFilial = new QComboBox(grupo);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumContentsLength(40);
    grade->addWidget(cbbFilial, 0, 1);
    grade->addWidget(new QLabel(u"Data de"_s, grupo), 1, 0);
    const QDateTime agora = QDateTime::currentDateTime();
    dtpDtIni = new QDateTimeEdit(QDateTime(QDate(agora.date().year(), agora.date().month(), 1),
                                           QTime(0, 0)),
                                 grupo);
    dtpDtIni->setObjectName(u"dtpDtIni"_s);
    dtpDtFim = new QDateTimeEdit(agora, grupo);
    dtpDtFim->setObjectName(u"dtpDtFim"_s);
    for (QDateTimeEdit *d : {dtpDtIni, dtpDtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    auto *datas = new QHBoxLayout;
    datas->addWidget(dtpDtIni);
    datas->addWidget(new QLabel(u"até"_s, grupo));
    datas->addWidget(dtpDtFim);
    datas->addStretch();
    grade->addLayout(datas, 1, 1);
    grade->addWidget(new QLabel(u"Diretório do arquivo de saída"_s, grupo), 2, 0);
    edtArqSaida = new QLineEdit(grupo);
    edtArqSaida->setObjectName(u"edtArqSaida"_s);
    auto *escolhe = new QToolButton(grupo);
    escolhe->setObjectName(u"sbtAbrirDialogo"_s);
    escolhe->setDefaultAction(actOpenDialog);
    auto *saida = new QHBoxLayout;
    saida->addWidget(edtArqSaida, 1);
    saida->addWidget(escolhe);
    grade->addLayout(saida, 2, 1);
    grade->setColumnStretch(1, 1);
    corpo->addWidget(grupo);

    retDesc = new QTextEdit(body());
    retDesc->setObjectName(u"retDesc"_s);
    retDesc->setReadOnly(true);
    retDesc->setLineWrapMode(QTextEdit::NoWrap);
    retDesc->setMinimumHeight(140);
    corpo->addWidget(retDesc, 1);

    connect(actGerarArq, &QAction::triggered, this, [this] { actGerarArqExecute(); });
    connect(actAbrirArq, &QAction::triggered, this, [this] { actAbrirArqExecute(); });
    connect(actSalvarLog, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actOpenDialog, &QAction::triggered, this, [this] { actOpenDialogExecute(); });

    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {empresa_});
    while (q.next())
        cbbFilial->addItem(u"%1-%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed()),
                           q.value(0));
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    cbbFilial->setFocus();
}

QString TfrmConvCAT10207NFPaulista::Caption()
{
    return u":: Convênio CAT 102/07 - Nota Fiscal Paulista ::"_s;
}

ParametrosNFPaulista TfrmConvCAT10207NFPaulista::parametros() const
{
    ParametrosNFPaulista p;
    p.empresa = empresa_;
    // The branch code is the item's text before its first "-".
    p.filial = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    p.dataIni = dtpDtIni->date();
    p.dataFim = dtpDtFim->dateTime();
    p.pasta = edtArqSaida->text();
    QString programa = QCoreApplication::applicationDirPath();
    while (programa.endsWith(u'/') && programa.size() > 1)
        programa.chop(1);
    p.pastaPrograma = QDir::toNativeSeparators(programa);
    return p;
}

void TfrmConvCAT10207NFPaulista::actGerarArqExecute()
{
    const ParametrosNFPaulista p = parametros();
    const RecusaNFPaulista recusa = ConfereParametrosNFPaulista(p);
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        if (auto *w = findChild<QWidget *>(recusa.controle))
            w->setFocus();
        return;
    }
    std::unique_ptr<EscritorNFPaulista> escritor = CriaEscritorNFPaulista();
    const ResultadoNFPaulista r = GeraArquivoNFPaulista(
        db_, p, *escritor,
        [this](const QString &texto, CorLogSintegra cor) { AdicionaLog(texto, cor); },
        [](const QString &aviso) { MensagemSistema(aviso, u"I"_s); });
    sucesso_ = r.sucesso;
}

void TfrmConvCAT10207NFPaulista::AdicionaLog(const QString &texto, CorLogSintegra cor,
                                             int tamanho)
{
    QTextCharFormat f;
    f.setForeground(cor == CorLogSintegra::Azul    ? QColor(Qt::blue)
                    : cor == CorLogSintegra::Verde ? QColor(Qt::darkGreen)
                                                   : QColor(Qt::red));
    f.setFontPointSize(tamanho);
    QTextCursor c(retDesc->document());
    c.movePosition(QTextCursor::End);
    if (!retDesc->document()->isEmpty())
        c.insertBlock();
    QString t = texto;
    t.replace(u'\r', QChar::LineSeparator);
    c.insertText(t, f);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmConvCAT10207NFPaulista::actAbrirArqExecute()
{
    QString arquivo = ArquivoSaidaNFPaulista(edtArqSaida->text(), sucesso_);
    if (!QFileInfo::exists(arquivo)) {
        const bool localiza =
            ConfirmacaoSistema(u"Não foi possível encontrar o arquivo - \n"_s + arquivo +
                               u"\n\nDeseja Localizar o Arquivo?"_s);
        const QString escolhido =
            localiza ? ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Abrir,
                                           u"Localizando Arquivo..."_s,
                                           QCoreApplication::applicationDirPath(), QString(),
                                           QString()})
                     : QString();
        if (escolhido.isEmpty()) {
            MensagemSistema(u"Erro: Arquivo não encontrado em - "_s + arquivo, u"I"_s);
            return;
        }
        arquivo = escolhido;
    }
    ui::openExportedFile(arquivo);
}

void TfrmConvCAT10207NFPaulista::actSalvarExecute()
{
    ui::SalvaLogComo(this, retDesc);
}

void TfrmConvCAT10207NFPaulista::actOpenDialogExecute()
{
    const QString pasta = ui::EscolheArquivo(
        {ui::PedidoArquivo::Tipo::Pasta, QString(), edtArqSaida->text(), QString(), QString()});
    if (!pasta.isEmpty())
        edtArqSaida->setText(QDir::toNativeSeparators(pasta) + QDir::separator());
}

} // namespace tarvo::taxbooks
