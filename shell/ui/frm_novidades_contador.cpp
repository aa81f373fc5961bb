/*
 * Puts a release-news counter beside the version label of the main window and keeps it current.
 * installReleaseNews creates the icon or finds the existing one, so the free functions can be
 * called repeatedly. The access check decides whether the icon shows and, if so, starts the news
 * import. The count is then refreshed at once, after an import, and when the news window closes.
 * Callbacks that may outlive the icon hold it through a QPointer.
 */
#include "shell/ui/frm_novidades_contador.h"

#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "shell/ui/frm_novidades_versoes.h"
#include "shell/ui/tf_kelm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

QString errorText(const std::exception &e)
{
    // Tested first so that a database error shows the original message rather than the general
    // text of the later branches.
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// The eleven pictures of the counter: the count in a badge, "10+" for the last one.
QPixmap counterPicture(int index)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grey for 0, red from 1 up.
    painter.setBrush(index > 0 ? QColor(200, 40, 40) : QColor(120, 120, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(pixmap.rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // "10+" has three characters, so index 10 takes 11 pixels instead of 15 to fit the 32-pixel
    // badge.
    font.setPixelSize(index >= 10 ? 11 : 15);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter,
                     index >= 10 ? u"10+"_s : QString::number(index));
    return pixmap;
}

} // namespace

TNovidadesIcon::TNovidadesIcon(QWidget *parent) : QLabel(parent)
{
    setObjectName(u"imgContNovidades"_s);
    setToolTip(u"Novidades das Versões"_s);
    setCursor(Qt::PointingHandCursor);
    // Hidden until the access check or a count makes it visible.
    hide();
    connect(this, &TNovidadesIcon::clicked, this, &TNovidadesIcon::openNews);
}

db::Database &TNovidadesIcon::database() const
{
    return db_ ? *db_ : db::TRyApplicationContext::ADOConnection();
}

void TNovidadesIcon::VerificaAcessoNovidades()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    bool access = false;
    try {
        access = UsuarioAcessaNovidades(database(), company.companyCode, user.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar acesso a rotina de Novidades das Versões!\r"
                        "Msg.Original: "_s +
                            errorText(e),
                        u"E"_s);
        // On a failed check the icon's visibility stays as it was, and neither the import nor the
        // count runs.
        return;
    }
    setVisible(access);
    if (!access)
        return;
    // Works on a copy, so options_ keeps the caller's own onImported. Wrapping the member itself
    // would add another layer, and another refresh, at each call.
    ReleaseNewsOptions options = options_;
    QPointer<TNovidadesIcon> self(this);
    auto imported = options.onImported;
    options.onImported = [self, imported] {
        if (self)
            self->AtualizaContadorNovidades();
        if (imported)
            imported();
    };
    startReleaseNews(std::move(options));
    // Shows the present count without depending on the import, whose callback counts again.
    AtualizaContadorNovidades();
}

void TNovidadesIcon::AtualizaContadorNovidades()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        count_ = ContadorNovidades(database(), company.companyCode, user.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao verificar quantidade de versões não lidas pelo usuário para "
                        "atualização de ícone de Novidades!\rMsg.Original: "_s +
                            errorText(e),
                        u"E"_s);
        // The last count and picture stay on the icon after a failure.
        return;
    }
    picture_ = ImagemContadorNovidades(count_);
    // A negative count hides the icon, while 0 keeps it visible.
    setVisible(count_ >= 0);
    if (picture_ >= 0)
        setPixmap(counterPicture(picture_));
    else
        clear();
}

void TNovidadesIcon::openNews()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        app::GravaAuditoriaRotina(database(), user.name, u"Novidades das Versões"_s);
    } catch (const std::exception &) {
        // The usage log never keeps the user from the window.
    }
    QPointer<TNovidadesIcon> self(this);
    TfrmNovidadesVersoes::Open(
        window(),
        [self] {
            if (self)
                self->AtualizaContadorNovidades();
        },
        db_);
}

void TNovidadesIcon::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that began on the icon but is released outside it does not count as a click.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void registerReleaseNewsWindows()
{
    // Makes repeated installs harmless, since the class is registered only once.
    if (isFormClassRegistered(u"TfrmNovidadesVersoes"_s))
        return;
    registerFormClass(u"TfrmNovidadesVersoes"_s, []() -> QWidget * {
        auto *window = new TfrmNovidadesVersoes();
        window->setOnClosed([] {
            // A window made through the registry is tied to no particular icon, so closing it
            // refreshes those found under the top-level windows.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (TNovidadesIcon *icon : top->findChildren<TNovidadesIcon *>())
                    icon->AtualizaContadorNovidades();
            }
        });
        return window;
    });
}

TNovidadesIcon *installReleaseNews(TF_kelm &window)
{
    registerReleaseNewsWindows();
    if (auto *icon = window.findChild<TNovidadesIcon *>(u"imgContNovidades"_s))
        return icon;
    QWidget *header = window.lblVersaoData()->parentWidget();
    auto *icon = new TNovidadesIcon(header);
    // Inserting at the label's own index puts the icon just before it. Without a box layout the
    // icon remains a plain child of the header.
    if (auto *layout = qobject_cast<QBoxLayout *>(header->layout()))
        layout->insertWidget(layout->indexOf(window.lblVersaoData()), icon);
    return icon;
}

void VerificaAcessoNovidades(TF_kelm &window)
{
    installReleaseNews(window)->VerificaAcessoNovidades();
}

void AtualizaContadorNovidades(TF_kelm &window)
{
    installReleaseNews(window)->AtualizaContadorNovidades();
}

} // namespace tarvo::shell
