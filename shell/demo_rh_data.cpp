#include "shell/demo_rh_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "hr/cargos_setores.h"
#include "hr/colaboradores.h"
#include "hr/depto_pessoal.h"
#include "hr/historicos.h"
#include "shell/demo_data.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

void exige(const hr::RecusaRH &r)
{
    if (!r.aceita())
        throw Error(r.mensagem);
}

hr::ColaboradorRH colaborador(int i, const hr::Cargo &cargo, const hr::Setor &setor,
                              const QString &apelido, const QDateTime &agora)
{
    const QDateTime admissao(QDate(2024, 3 + i, 1), QTime(0, 0));
    hr::ColaboradorRH c;
    c.campos = {{u"NUMERO_REGISTRO"_s, 101 + i},
                {u"NOME"_s, QString::fromUtf16(DemoColaboradoresRH[i])},
                {u"CPF"_s, i == 0 ? u"39053344705"_s : u"52998224725"_s},
                {u"RG"_s, i == 0 ? u"123456789"_s : u"987654321"_s},
                {u"CTPS_NUMERO"_s, u"00%1234"_s.arg(i + 1)},
                {u"CTPS_SERIE"_s, 10 + i},
                {u"CTPS_UF"_s, u"SP"_s},
                {u"ATIVO"_s, u"S"_s},
                {u"RESIDENCIA"_s, u"S"_s},
                {u"FGTS_OPTANTE"_s, u"S"_s},
                {u"FGTS_DATA_OPCAO"_s, admissao},
                {u"ESTRANGEIRO_CASADOCOMBRA"_s, u"N"_s},
                {u"ESTRANGEIRO_FILHOS"_s, u"N"_s},
                {u"DATA_ADMISSAO"_s, admissao},
                {u"HORA_TRABALHO_INICIO"_s, u"08:00"_s},
                {u"HORA_TRABALHO_TERMINO"_s, u"17:00"_s},
                {u"HORA_INTERVALO"_s, u"01:00"_s}};
    const hr::LinhaRH mudanca{{u"REGISTRO"_s, 1},
                              {u"COD_EMP"_s, 0},
                              {u"ALT_CARGO"_s, cargo.descricao},
                              {u"ALT_SETOR"_s, setor.descricao},
                              {u"DATA_ALTERACAO_CARGO"_s, admissao},
                              {u"USU_CRIACAO"_s, apelido},
                              {u"DATA_CRIACAO"_s, agora}};
    hr::AplicaAlteracaoCargo(c.campos, mudanca, cargo, setor);
    c.historico(hr::Historico::AltCargoSetor) << mudanca;
    hr::LinhaRH ajuste{{u"REGISTRO"_s, 1},
                       {u"TIPO_ALT"_s, hr::TiposAjusteSalarial().first()},
                       {u"PERCENTUAL_ALT"_s, 5.0 * i},
                       {u"SALARIO"_s, hr::SalarioPorPercentual(*cargo.salarioPiso, 5.0 * i)},
                       {u"MOTIVO_ALT"_s, u"ADMISSÃO"_s},
                       {u"DATA_AJUSTE_SALARIAL"_s, admissao},
                       {u"CARGO_REF_SALARIO"_s, cargo.descricao},
                       {u"USU_CRIACAO"_s, apelido},
                       {u"DATA_CRIACAO"_s, agora}};
    hr::AplicaAjusteSalarial(c.campos, ajuste);
    c.historico(hr::Historico::AjusteSalarial) << ajuste;
    return c;
}

} // namespace

void PreencheRHDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const hr::UsuarioRH quem{who.company, who.user, who.nickname, who.name, 1};
    hr::Cargo cargo{0, QString::fromUtf16(DemoCargoRH), 2500.0, u"44:00"_s, u"0"_s};
    exige(hr::GravaCargo(db, cargo, quem));
    hr::Setor setor{0, QString::fromUtf16(DemoSetorRH)};
    exige(hr::GravaSetor(db, setor, quem));
    const QDateTime agora = db.serverDateTime();
    for (int i = 0; i < 2; ++i) {
        hr::ColaboradorRH c = colaborador(i, cargo, setor, who.nickname, agora);
        exige(hr::GravaColaborador(db, c, quem));
    }
    // The department-personnel list: the first employee again, with an advance on her sheet.
    hr::ColaboradorDP dp;
    dp.nome = QString::fromUtf16(DemoColaboradoresRH[0]);
    dp.salarioAtual = 2500.0;
    dp.admissao = u"01/03/24"_s;
    dp.codCli = hr::ClienteDoColaborador(db, who.company, dp.nome);
    exige(hr::GravaColaboradorDP(db, dp, quem));
    hr::TipoDespesa vale{0, u"VALE ADIANTAMENTO"_s};
    exige(hr::GravaTipoDespesa(db, vale, quem));
    hr::LancamentoFicha l;
    l.filial = dp.filial;
    l.colaborador = dp.codigo;
    l.tipo = vale.codigo;
    l.data = agora.date().toString(u"dd/MM/yy"_s);
    l.valor = 300.0;
    l.status = 0;
    exige(hr::GravaLancamento(db, l, quem));
}

} // namespace tarvo::shell
