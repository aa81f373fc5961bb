#include "logistics/ui/frm_itinerario.h"

#include "framework/db/ry_application_context.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/ui/listas_logistica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

struct Dia {
    const char *campo;
    const char *nome;
    const char16_t *titulo;
};
constexpr Dia dias[] = {
    {"SEGUNDA", "dbcSegunda", u"Segunda-Feira"}, {"TERCA", "dbcTerca", u"Terça-Feira"},
    {"QUARTA", "dbcQuarta", u"Quarta-Feira"},    {"QUINTA", "dbcQuinta", u"Quinta-Feira"},
    {"SEXTA", "dbcSexta", u"Sexta-Feira"},       {"SABADO", "dbcSabado", u"Sábado"},
    {"DOMINGO", "dbcDomingo", u"Domingo"},
};

} // namespace

Tfrm_Itinerario::Tfrm_Itinerario(QWidget *parent)
    : Tfrm_Itinerario(db::TRyApplicationContext::ADOConnection(), parent)
{
}

Tfrm_Itinerario::Tfrm_Itinerario(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frm_Itinerario"_s, u":: Itinerário ::"_s,
                            u"LG_ITINERARIO"_s, u"Logística"_s, CadastroItinerario().menu,
                            CadastroItinerario().item)
{
    // Each weekday also shows as "Sim"/"Não" in the list.
    QString select = u"SELECT I.*"_s;
    for (const Dia &d : dias)
        select += u", CASE WHEN I.%1 IS NULL OR I.%1 = '' THEN '' WHEN I.%1 = 'N' THEN 'Não'"
                  " ELSE 'Sim' END AS DIA_%1"_s.arg(QLatin1String(d.campo));
    setConsulta(select + u" FROM LG_ITINERARIO I"_s, u"I.COD_EMP"_s, u"I.ITNDES"_s);
    setOpcoes({{u"Código"_s, u"I.ITNCOD"_s, true, u"I.ITNCOD"_s},
               {u"Descrição"_s, u"I.ITNDES"_s, false, u"I.ITNDES"_s}});
    rdbOpc2->setChecked(true);
    QList<QPair<QString, QString>> colunas{{u"ITNCOD"_s, u"Código"_s},
                                           {u"ITNDES"_s, u"Descrição"_s}};
    for (const Dia &d : dias)
        colunas.append({u"DIA_"_s + QLatin1String(d.campo), QString::fromUtf16(d.titulo)});
    colunas.append({u"ITNOBS"_s, u"Observação"_s});
    setGridColumns(colunas);

    addDisplay("dbedtCodigo", "ITNCOD", u"Código"_s);
    addText("dbedtDescricao", "ITNDES", u"Descrição"_s, 50, true);
    addText("dbedtObs", "ITNOBS", u"Obs"_s, 80, true);
    porFilial_ = ItinerarioPorFilial(db);
    if (porFilial_)
        addCombo("dblcbFilial", "COD_DIV", u"Filial"_s, ListaFiliais(db, empresa()));
    addSection(u"Dias para atendimento"_s);
    for (const Dia &d : dias)
        addCheck(d.nome, d.campo, QString::fromUtf16(d.titulo));
    addSection(u"Valida data de entrega do pedido pelo itinerário do cliente"_s);
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(false); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(true); });
    ckbPorSemelhanca->setChecked(true);
}

void Tfrm_Itinerario::novoRegistro()
{
    for (const Dia &d : dias)
        registros().FieldByName(QLatin1String(d.campo)).SetValue(u"N"_s);
    if (QWidget *w = editor(porFilial_ ? u"COD_DIV"_s : u"ITNDES"_s))
        w->setFocus();
}

commercial::Recusa Tfrm_Itinerario::verificaGravacao()
{
    return VerificaItinerario(registros(), porFilial_);
}

void Tfrm_Itinerario::antesDeGravar(bool inserindo)
{
    AntesDeGravarCadastro(conexao(), CadastroItinerario(), registros(), inserindo);
}

commercial::Recusa Tfrm_Itinerario::verificaExclusao()
{
    return VerificaExclusaoItinerario(conexao(), empresa(),
                                      registros().FieldByName(u"ITNCOD"_s).AsInteger());
}

void Tfrm_Itinerario::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroItinerario());
}

} // namespace tarvo::logistics
