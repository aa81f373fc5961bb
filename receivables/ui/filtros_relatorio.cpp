/*
 * Builds date edits and radio groups, and turns the state of radio groups, combos and check lists
 * into the numbers and texts that report queries take. It also runs the customer search window and
 * copies the choice into the caller's boxes, and asks the application context for the current user
 * and company. No state is kept here between calls: it lives in the widgets and in the context.
 * The widgets created belong to the parent passed in.
 */
#include "receivables/ui/filtros_relatorio.h"

#include "framework/db/ry_application_context.h"
#include "framework/core/messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

QDateEdit *CriaEditData(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

QGroupBox *CriaGrupoEscolhas(QWidget *parent, const QString &name, const QString &title,
                             const QStringList &choices, int checked)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    // Buttons are named after the group and their position, so a group "x" holds "x0", "x1" and so
    // on. A `checked` outside the list, such as -1, leaves none ticked.
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices.at(i), box);
        radio->setObjectName(name + QString::number(i));
        radio->setChecked(i == checked);
        layout->addWidget(radio);
    }
    return box;
}

int EscolhaMarcada(const QGroupBox &group)
{
    // The result is a position among the group's radio buttons in the order they were added, which
    // for CriaGrupoEscolhas is the order of `choices`. The search also goes into nested widgets,
    // so further radio buttons inside the box would count too.
    const QList<QRadioButton *> radios = group.findChildren<QRadioButton *>();
    for (int i = 0; i < radios.size(); ++i)
        if (radios.at(i)->isChecked())
            return i;
    return -1;
}

QString CodigoDoItem(const QComboBox &combo)
{
    // Item data wins over the text. Without it "12 - Centro" gives "12", a text with no hyphen
    // comes back whole, and a blank one gives "0".
    const QVariant data = combo.currentData();
    if (data.isValid() && !data.isNull())
        return data.toString().trimmed();
    const QString code = combo.currentText().section(u'-', 0, 0).trimmed();
    return code.isEmpty() ? u"0"_s : code;
}

QString ListaCodigosMarcados(const TRyCheckCombo &combo)
{
    QStringList codes;
    // An item without a code is the all-item and settles the answer at once, dropping codes
    // already gathered. The others pass through a number, so "003" is written as 3.
    for (const QVariant &code : combo.checkedData()) {
        if (!code.isValid() || code.isNull())
            return u"(0)"_s;
        codes << QString::number(code.toLongLong());
    }
    return u"("_s + codes.join(u',') + u")"_s;
}

int UsuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

app::LookupScope EscopoUsuario(db::Database &db)
{
    return app::lookupScope(db, db::currentCompany(), UsuarioAtual());
}

std::optional<ClienteEscolhido> ConsultaClienteModal()
{
    // Made by name, so this code needs no knowledge of the window's class. The pointer destroys
    // the window on each way out, which is why the choice is copied before returning.
    std::unique_ptr<QWidget> janela(CriaFormPorNome(u"TF_conCliente"_s));
    auto *consulta = qobject_cast<QDialog *>(janela.get());
    if (!consulta) {
        MensagemSistema(u"A consulta de clientes não está disponível."_s, u"I"_s);
        return std::nullopt;
    }
    if (consulta->exec() != QDialog::Accepted)
        return std::nullopt;
    // The choice is read from the window's properties. A missing CodCli reads as 0 and so counts
    // as no choice, even after the window was accepted.
    const ClienteEscolhido escolhido{consulta->property("CodCli").toInt(),
                                     consulta->property("NomeFantasia").toString().trimmed()};
    if (escolhido.codigo <= 0)
        return std::nullopt;
    return escolhido;
}

bool EscolheClienteNaConsulta(QLineEdit *codigo, QLineEdit *nome, QWidget *vendedores)
{
    const std::optional<ClienteEscolhido> cliente = ConsultaClienteModal();
    // Set before the early return so that both outcomes reach the seller filter. Without a
    // customer the two boxes keep the text they had.
    vendedores->setEnabled(!cliente);
    if (!cliente)
        return false;
    codigo->setText(QString::number(cliente->codigo));
    nome->setText(cliente->nome);
    return true;
}

QString NomeEmpresaAtual()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.corporateName;
}

} // namespace tarvo::receivables
