#include "shell/ui/frm_novidades_versoes.h"

#include "framework/core/environment.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "shell/release_news.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

QString errorText(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

int companyCode()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

int userCode()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

const QString noNews = u"Não foi possível realizar a consulta externa das Novidades das Versões!\r"
                       "Entre em contato com o Suporte Técnico!"_s;

QString html(const QString &text)
{
    return text.toHtmlEscaped().replace(u"\r\n"_s, u"<br>"_s).replace(u'\n', u"<br>"_s);
}

// The check combo's comma-separated text as the list of ticked items.
QStringList tickedItems(const TRyCheckCombo *combo)
{
    QStringList items;
    for (const QString &item : combo->text().split(u',', Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

void tickAll(TRyCheckCombo *combo)
{
    for (int i = 0; i < combo->itemCount(); ++i)
        combo->setChecked(i, i == 0);
}

} // namespace

TfrmNovidadesVersoes::TfrmNovidadesVersoes(db::Database *db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmNovidadesVersoes"_s);
    setWindowTitle(u":: Novidades das Versões ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    if (!instance())
        ui::registraInstanciaUnica(QStringLiteral("TfrmNovidadesVersoes"), this);
    auto *layout = new QVBoxLayout(body());
    pgcSistemas = new QTabWidget(body());
    pgcSistemas->setObjectName(u"pgcSistemas"_s);
    layout->addWidget(pgcSistemas);
    tabs_.resize(4);
    buildTab(0, u"Tarvo"_s, 1);
    buildTab(1, u"Zorbel"_s, 9);
    buildTab(2, u"ROROzovir"_s, 10);
    buildTab(3, u"Outros"_s, 0);
    connect(pgcSistemas, &QTabWidget::currentChanged, this, &TfrmNovidadesVersoes::TabChanged);
    connect(cbbSistema, &QComboBox::currentIndexChanged, this,
            &TfrmNovidadesVersoes::SistemaChanged);
}

TfrmNovidadesVersoes::~TfrmNovidadesVersoes()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmNovidadesVersoes"), this);
}

TfrmNovidadesVersoes *TfrmNovidadesVersoes::instance()
{
    return ui::instanciaUnica<TfrmNovidadesVersoes>(QStringLiteral("TfrmNovidadesVersoes"));
}

TfrmNovidadesVersoes *TfrmNovidadesVersoes::Open(QWidget *parent, std::function<void()> onClosed,
                                                 db::Database *db)
{
    TfrmNovidadesVersoes *window = instance();
    if (!window)
        window = new TfrmNovidadesVersoes(db, parent);
    window->setOnClosed(std::move(onClosed));
    window->move(0, 0);
    window->show();
    window->raise();
    return window;
}

void TfrmNovidadesVersoes::buildTab(int index, const QString &caption, int product)
{
    Tab &t = tabs_[index];
    t.product = product;
    t.page = new QWidget(pgcSistemas);
    auto *grid = new QGridLayout(t.page);
    t.tree = new QTreeWidget(t.page);
    t.tree->setHeaderHidden(true);
    t.tree->installEventFilter(this);
    t.keyword = new QLineEdit(t.page);
    t.keyword->setPlaceholderText(u"Palavra-chave"_s);
    t.clearKeyword = new QPushButton(u"Limpar"_s, t.page);
    t.search = new QPushButton(u"Pesquisar"_s, t.page);
    t.details = new QTextEdit(t.page);
    t.details->setReadOnly(true);

    int row = 0;
    if (index == 0) {
        grid->addWidget(new QLabel(u"Versão Atual"_s, t.page), row, 0);
        lblVersao = new QLabel(t.page);
        lblVersao->setObjectName(u"lblVersao"_s);
        grid->addWidget(lblVersao, row++, 1);
        cxchkModulo = new TRyCheckCombo(t.page);
        cxchkModulo->setObjectName(u"cxchkModulo"_s);
        cxchkModulo->setDelimiter(u","_s);
        cxbtnLimparModulo = new QPushButton(u"Limpar"_s, t.page);
        cxchkSubModulo = new TRyCheckCombo(t.page);
        cxchkSubModulo->setObjectName(u"cxchkSubModulo"_s);
        cxchkSubModulo->setDelimiter(u","_s);
        cxbtnLimparSubModulo = new QPushButton(u"Limpar"_s, t.page);
        grid->addWidget(new QLabel(u"Módulo"_s, t.page), row, 0);
        grid->addWidget(cxchkModulo, row, 1);
        grid->addWidget(cxbtnLimparModulo, row++, 2);
        grid->addWidget(new QLabel(u"Sub-Módulo"_s, t.page), row, 0);
        grid->addWidget(cxchkSubModulo, row, 1);
        grid->addWidget(cxbtnLimparSubModulo, row++, 2);
        connect(cxbtnLimparModulo, &QPushButton::clicked, this, [this] { tickAll(cxchkModulo); });
        connect(cxbtnLimparSubModulo, &QPushButton::clicked, this,
                [this] { tickAll(cxchkSubModulo); });
    }
    if (index == 3) {
        cbbSistema = new QComboBox(t.page);
        cbbSistema->setObjectName(u"cbbSistema"_s);
        grid->addWidget(new QLabel(u"Sistema"_s, t.page), row, 0);
        grid->addWidget(cbbSistema, row++, 1);
    }
    grid->addWidget(new QLabel(u"Palavra-chave"_s, t.page), row, 0);
    grid->addWidget(t.keyword, row, 1);
    grid->addWidget(t.clearKeyword, row, 2);
    grid->addWidget(t.search, row++, 3);
    grid->addWidget(t.tree, row, 0, 1, 2);
    grid->addWidget(t.details, row, 2, 1, 2);
    grid->setColumnStretch(3, 1);
    pgcSistemas->addTab(t.page, caption);

    connect(t.clearKeyword, &QPushButton::clicked, t.keyword, &QLineEdit::clear);
    connect(t.search, &QPushButton::clicked, this, [this, index] { Pesquisar(index); });
    connect(t.tree, &QTreeWidget::itemClicked, this, [this, index] { PesquisaTarefas(index); });
}

db::Database &TfrmNovidadesVersoes::database() const
{
    return db_ ? *db_ : db::TRyApplicationContext::ADOConnection();
}

void TfrmNovidadesVersoes::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmNovidadesVersoes::FormShow()
{
    lblVersao->setText(VersaoExecutavel());
    loading_ = true;
    pgcSistemas->setCurrentIndex(0);
    CarregaSistemas();
    loading_ = false;
    if (!hasNews_) {
        MensagemSistema(noNews, u"I"_s);
        return;
    }
    CarregaVersoes(0, 1);
    CarregaModulos(
        cxchkModulo, u"TNOVIDADES_TAREFAS_MODULOS"_s,
        u"ERRO ao pesquisar MÓDULOS relacionados as novidades do Tarvo!\r Msg.Original: "_s);
    CarregaModulos(
        cxchkSubModulo, u"TNOVIDADES_TAREFAS_SUBMODULOS"_s,
        u"ERRO ao pesquisar SUBMÓDULOS relacionados as novidades do Tarvo!\r Msg.Original: "_s);
    PesquisaTarefas(0);
    tabs_[0].tree->setFocus();
}

void TfrmNovidadesVersoes::CarregaSistemas()
{
    const QSignalBlocker block(cbbSistema);
    try {
        QSqlQuery q = database().exec(
            u"SELECT DISTINCT S.DESCRICAO FROM TSISTEMAS S INNER JOIN TNOVIDADES_VERSOES V ON "
            "(V.COD_EMP = S.COD_EMP AND V.PRODUTO = S.COD_SISTEMA) WHERE S.COD_EMP = ? AND "
            "S.COD_SISTEMA_EXTERNO IS NOT NULL AND S.COD_SISTEMA NOT IN (1, 9, 10) "
            "ORDER BY S.DESCRICAO"_s,
            {companyCode()});
        cbbSistema->clear();
        while (q.next())
            cbbSistema->addItem(q.value(0).toString());
        if (cbbSistema->count() > 0)
            cbbSistema->setCurrentIndex(0);
        hasNews_ = cbbSistema->count() > 0;
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar os sistemas diversos!\r Msg.Original: "_s + errorText(e),
                        u"E"_s);
    }
}

bool TfrmNovidadesVersoes::CarregaVersoes(int tabIndex, int product)
{
    db::RowSet rows;
    try {
        rows = PRC_ERP_CONSULTA_NOVIDADES_VERSOES(database(), companyCode(), product, userCode());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar as versões!\rMsg.Original: "_s + errorText(e), u"E"_s);
        return false;
    }
    if (rows.isEmpty())
        return false;
    QTreeWidget *tree = tabs_[tabIndex].tree;
    const QSignalBlocker block(tree);
    tree->clear();
    QTreeWidgetItem *root = nullptr;
    QTreeWidgetItem *group = nullptr;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString text = rows.value(i, u"DESCRICAO"_s).toString();
        QTreeWidgetItem *item = nullptr;
        if (text == u"Todas" || !root) {
            item = new QTreeWidgetItem(tree, QStringList{text});
            root = item;
            group = nullptr;
        } else if (rows.value(i, u"TIPO"_s).toString() == u"T") {
            item = new QTreeWidgetItem(root, QStringList{text});
            group = item;
        } else {
            item = new QTreeWidgetItem(group ? group : root, QStringList{text});
        }
        QFont font = item->font(0);
        font.setBold(rows.value(i, u"LIDA"_s).toString() == u"N");
        item->setFont(0, font);
    }
    tree->expandAll();
    tree->setCurrentItem(tree->topLevelItem(0));
    return true;
}

void TfrmNovidadesVersoes::CarregaModulos(TRyCheckCombo *combo, const QString &table,
                                          const QString &failure)
{
    try {
        QSqlQuery q = database().exec(u"SELECT DISTINCT DESCRICAO FROM "_s + table +
                                          u" WHERE COD_EMP = ? AND PRODUTO = 1 "
                                          "ORDER BY DESCRICAO"_s,
                                      {companyCode()});
        QStringList items;
        while (q.next()) {
            const QString item = q.value(0).toString().trimmed();
            if (!item.isEmpty() && !items.contains(item))
                items << item;
        }
        combo->clearItems();
        combo->addCheckItem(u"Todos"_s);
        for (const QString &item : items)
            combo->addCheckItem(item);
        combo->setChecked(0, true);
    } catch (const std::exception &e) {
        MensagemSistema(failure + errorText(e), u"E"_s);
    }
}

int TfrmNovidadesVersoes::productOf(int tabIndex, bool *ok)
{
    *ok = true;
    if (tabs_[tabIndex].product != 0)
        return tabs_[tabIndex].product;
    const QString name = cbbSistema->currentText();
    try {
        const QVariant code = database().scalar(
            u"SELECT COD_SISTEMA FROM TSISTEMAS WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
            {companyCode(), name});
        return code.toInt();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao obter o código do sistema "_s + name + u" !\n Msg.Original: "_s +
                            errorText(e),
                        u"E"_s);
        *ok = false;
        return 0;
    }
}

void TfrmNovidadesVersoes::PesquisaTarefas(int tabIndex)
{
    if (!hasNews_) {
        MensagemSistema(noNews, u"I"_s);
        return;
    }
    Tab &t = tabs_[tabIndex];
    bool ok = false;
    const int product = productOf(tabIndex, &ok);
    if (!ok)
        return;
    const QTreeWidgetItem *node = t.tree->currentItem();
    const QStringList all{u"Todos"_s};
    db::RowSet rows;
    try {
        rows = PRC_ERP_CONSULTA_NOVIDADES_TAREFAS(
            database(), {.PCOD_EMP = companyCode(),
                         .PPRODUTO = product,
                         .PVERSAO = node ? node->text(0).trimmed() : u"Todas"_s,
                         .PMODULO = tabIndex == 0 ? tickedItems(cxchkModulo) : all,
                         .PSUBMODULO = tabIndex == 0 ? tickedItems(cxchkSubModulo) : all,
                         .PPALAVRA_CHAVE = t.keyword->text().trimmed()});
    } catch (const std::exception &e) {
        MensagemSistema(
            u"ERRO ao pesquisar as novidades do Tarvo!\rMsg.Original: "_s + errorText(e), u"E"_s);
        return;
    }
    QString text;
    QString previous;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString version = rows.value(i, u"VERSAO"_s).toString();
        if (i == 0 || version != previous) {
            if (i > 0)
                text += u"<br>"_s;
            text += u"<b>"_s +
                    db::toDate(rows.value(i, u"DATA_LIBERACAO"_s)).toString(u"dd/MM/yyyy"_s) +
                    u" - "_s + html(version) + u"</b><br><br>"_s;
            previous = version;
        }
        text += u"<b>"_s + html(rows.value(i, u"TITULO"_s).toString()) + u"</b><br>"_s;
        text += html(rows.value(i, u"DESCRICAO"_s).toString()) + u"<br>"_s;
        text += u"<i>"_s + html(rows.value(i, u"CAMINHO"_s).toString()) + u"</i><br>"_s;
        const QString link = rows.value(i, u"LINK_AUX"_s).toString().trimmed();
        if (!link.isEmpty())
            text += u"<b>Vídeo: "_s + html(link) + u"</b><br>"_s;
        text += u"<br>"_s;
    }
    t.details->setHtml(text);
}

void TfrmNovidadesVersoes::MarcaLeitura(int product)
{
    try {
        PRC_ERP_ATUALIZA_LEITURA_NOVIDADES(database(), companyCode(), product, userCode());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao atualizar leitura de versões para o usuário!\rMsg.Original: "_s +
                            errorText(e),
                        u"E"_s);
    }
}

void TfrmNovidadesVersoes::Pesquisar(int tabIndex)
{
    MarcaLeitura(tabs_[tabIndex].product);
    if (tabIndex == 0) {
        if (cxchkModulo->text().isEmpty())
            tickAll(cxchkModulo);
        if (cxchkSubModulo->text().isEmpty())
            tickAll(cxchkSubModulo);
    }
    PesquisaTarefas(tabIndex);
}

void TfrmNovidadesVersoes::TabChanged(int index)
{
    if (loading_ || index < 0 || index >= tabs_.size())
        return;
    bool ok = true;
    const int product = index == 3 ? productOf(3, &ok) : tabs_[index].product;
    if (ok && CarregaVersoes(index, product)) {
        tabs_[index].tag = 1;
        Pesquisar(index);
    }
}

void TfrmNovidadesVersoes::SistemaChanged()
{
    bool ok = true;
    const int product = productOf(3, &ok);
    if (ok && CarregaVersoes(3, product)) {
        tabs_[3].keyword->clear();
        Pesquisar(3);
    }
}

bool TfrmNovidadesVersoes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            for (int i = 0; i < tabs_.size(); ++i) {
                if (watched == tabs_[i].tree)
                    PesquisaTarefas(i);
            }
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmNovidadesVersoes::closeEvent(QCloseEvent *event)
{
    if (hasNews_) {
        MarcaLeitura(1);
        for (int i = 1; i < tabs_.size(); ++i) {
            if (tabs_[i].tag == 1)
                MarcaLeitura(tabs_[i].product);
        }
        if (onClosed_)
            onClosed_();
    }
    ui::retiraInstanciaUnica(QStringLiteral("TfrmNovidadesVersoes"), this);
    TfrmTempNewForm::closeEvent(event);
}

} // namespace tarvo::shell
