#include "commercial/frm_tipo_mov_venda_rules.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

#include <memory>

namespace tarvo::commercial {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QStringList &descricoesReservadas()
{
    static const QStringList list{S("RECARGA PRONTA ENTREGA"), S("PEDIDO RASCUNHO AFV")};
    return list;
}

const QStringList &apelidosReservados()
{
    static const QStringList list{S("RECARGA PE"), S("PED RASCUNHO AFV")};
    return list;
}

bool vazio(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next();
}

// In the list's column order: code, description, sale, stock, receivables, short name, active,
// release, return, discount and kind; the grid hides the rest.
const char *const kColunasTipo =
    "SELECT COD_TIPO_OP, DESCRICAO, HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, APELIDO, ATIVO,"
    " EXIGE_LIB_FAT, DEVOLUCAO, DESCONTO, TIPO, COD_EMP, COD_TIPO_OP_DESC, PERC_DESC,"
    " CONSIGNACAO, TIPO_FISC, COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA,"
    " COD_TIPO_OP_BONIFICACAO_DORI, COD_NATUREZA_OP_DORI, USUARIO_ALT, DATA_HORA_ALT,"
    " COD_TIPO_INTEGRACAO, COD_CPG_PDR, FLAG_CONTROLE_VLR_MIN_PED, FLAG_ESPECIAL, COD_LSTPRC"
    " FROM VD_TIPOMOVTO WHERE COD_EMP = ?";

// Sets a field only when it changes, so that untouched branch rows are not rewritten.
void ajusta(db::Dataset &rows, const char *field, const QVariant &value)
{
    db::Field &f = rows.FieldByName(QString::fromLatin1(field));
    if (f.IsNull() || f.Value() != value) {
        if (rows.State() == db::DatasetState::Browse)
            rows.Edit();
        f.SetValue(value);
    }
}

} // namespace

QString sistemaTipoMovVenda()
{
    return QStringLiteral("Vendas");
}

bool TipoMovimentoSistema(int codigo)
{
    return codigo >= 1 && codigo <= 3;
}

bool TipoMovimentoReservado(const QString &descricao, const QString &apelido)
{
    return descricoesReservadas().contains(descricao.trimmed().toUpper()) ||
           apelidosReservados().contains(apelido.trimmed().toUpper());
}

QString msgTipoReservadoAlteracao()
{
    return S("Tipo de Movimento reservado do sistema. Não é possível alteração.");
}

QString msgTipoPadraoExclusao(int codigo, const QString &descricao)
{
    return S("O tipo de Movimento ") + QString::number(codigo) + S(" - ") + descricao +
           S(" não pode ser excluído, ") + S("pois é um valor padrão do sistema.") +
           QStringLiteral("\r") + S("Operação cancelada!");
}

RecusaTipoMov ValidaTipoMovimento(db::Database &db, const TipoMovimentoEditado &tipo)
{
    const QString descricao = tipo.descricao.trimmed();
    const QString apelido = tipo.apelido.trimmed();
    if (descricao.isEmpty())
        return {S("Informe a descrição."), PaginaTipoMov::Detalhe, CampoTipoMov::Descricao};
    if (apelido.isEmpty())
        return {S("Informe o apelido."), PaginaTipoMov::Detalhe, CampoTipoMov::Apelido};
    if (descricoesReservadas().contains(descricao.toUpper()))
        return {S("Descrição '") + descricao + S("' é reservada ao sistema! ") +
                    QStringLiteral("\r") + S("Utilize outra para realizar o cadastro."),
                PaginaTipoMov::Detalhe, CampoTipoMov::Descricao};
    if (apelidosReservados().contains(apelido.toUpper()))
        return {S("Apelido '") + apelido + S("' é reservado ao sistema! ") + QStringLiteral("\r") +
                    S("Utilize outro para realizar o cadastro."),
                PaginaTipoMov::Detalhe, CampoTipoMov::Apelido};
    if (tipo.tipoFisc == 1) {
        bool falta = tipo.filiais.isEmpty();
        for (const FilialTipoMovimento &f : tipo.filiais) {
            falta = falta || vazio(f.filial) || f.tratamentosEstado.size() < 5;
            for (const QVariant &t : f.tratamentosEstado)
                falta = falta || vazio(t);
        }
        if (falta)
            return {S("Modalidade Avançada selecionada, obrigatório informar os campos de "
                      "Filial e Tratamento Fiscal no ESTADO."),
                    PaginaTipoMov::Fiscal, CampoTipoMov::Filiais};
    }
    if (tipo.ativo != QStringLiteral("S") && tipo.codigo != 0 &&
        existe(db, QStringLiteral("SELECT 1 FROM PV_CAIXAS WHERE COD_EMP = ? AND TIPO_MOVTO = ?"),
               {tipo.empresa, tipo.codigo}))
        return {S("Tipo de movimento vinculado a um cadastro de Caixa, inativação "
                  "impossibilitada."),
                PaginaTipoMov::Nenhuma, CampoTipoMov::Ativo};
    if (tipo.desconto == QStringLiteral("S") && vazio(tipo.percDesc))
        return {S("Tipo de Movimento com Desconto, deve se indicar o percentual referente."),
                PaginaTipoMov::Detalhe, CampoTipoMov::PercDesc};
    return {};
}

QString VerificaUsoTipoMovimento(db::Database &db, int empresa, int codigo)
{
    if (existe(db,
               QStringLiteral("SELECT 1 FROM PV_PEDIDO WHERE COD_EMP = ? AND TIPO_MOVTO = ?"
                              " LIMIT 1"),
               {empresa, codigo}))
        return S("Tipo de movimento não pode ser excluído, pois já") + QStringLiteral("\r") +
               S("foi utilizado. Operação cancelada!");
    if (existe(db,
               QStringLiteral("SELECT 1 FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ?"
                              " AND COD_TIPO_OP = ? LIMIT 1"),
               {empresa, codigo}))
        return S("Tipo de movimento não pode ser excluído, pois está vinculado à") +
               QStringLiteral("\r") + S("um cadastro de Dedução de Verba x Tipo de Movimento.") +
               QStringLiteral("\r") + S("Operação cancelada!");
    return {};
}

ComandoTiposMovimento PesquisaTiposMovimento(int empresa, int opcao, const QString &texto,
                                             bool semelhanca, bool todos)
{
    ComandoTiposMovimento c;
    c.sql = QString::fromLatin1(kColunasTipo);
    c.params << empresa;
    const bool porCodigo = opcao == 0;
    if (!todos) {
        const QString t = texto.trimmed();
        if (porCodigo) {
            if (semelhanca) {
                c.sql += QStringLiteral(" AND CAST(COD_TIPO_OP AS VARCHAR(12))") + db::likeOperator();
                c.params << db::likeContains(t);
            } else {
                c.sql += QStringLiteral(" AND COD_TIPO_OP = ?");
                c.params << t.toInt();
            }
        } else if (semelhanca) {
            c.sql += QStringLiteral(" AND DESCRICAO") + db::likeOperator();
            c.params << db::likeContains(t.toUpper());
        } else {
            c.sql += QStringLiteral(" AND DESCRICAO = ?");
            c.params << t.toUpper();
        }
    }
    c.sql += porCodigo ? QStringLiteral(" ORDER BY COD_TIPO_OP")
                       : QStringLiteral(" ORDER BY DESCRICAO, COD_TIPO_OP");
    return c;
}

void AbreFiliaisTipoMovimento(db::Dataset &filiais, int empresa, int codigo)
{
    filiais.Close();
    filiais.setSql(QStringLiteral(
        "SELECT COD_EMP, COD_TIPOMOVTO, COD_DIV, COD_TRAT_EST_PF, COD_TRAT_EST_PJ,"
        " COD_TRAT_EST_SNEPP, COD_TRAT_EST_ISENTO, COD_TRAT_EST_MEI, COD_TRAT_FORA_PF,"
        " COD_TRAT_FORA_PJ, COD_TRAT_FORA_SNEPP, COD_TRAT_FORA_ISENTO, DET_EST, DET_FORA"
        " FROM VD_TIPOMOVTOXNF WHERE COD_EMP = ? AND COD_TIPOMOVTO = ? ORDER BY COD_DIV"));
    filiais.setParams({empresa, codigo});
    filiais.setUpdateTable(QStringLiteral("VD_TIPOMOVTOXNF"));
    filiais.SetCachedUpdates(true);
    filiais.Open();
}

void GravaTipoMovimento(db::Database &db, db::Dataset &tipos, db::Dataset *filiais,
                        const SessaoTipoMov &sessao)
{
    const bool inserindo = tipos.State() == db::DatasetState::Insert;
    app::exigeDireito(db, sessao.empresa, sessao.usuario, sistemaTipoMovVenda(), kMenuTipoMovVenda,
                      kItemTipoMovVenda, inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    const bool comFiliais = filiais && filiais->Active();
    if (comFiliais) {
        // An unposted change of the current branch row is discarded, as the grid leaves it.
        const db::DatasetState s = filiais->State();
        if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
            filiais->Cancel();
    }
    const std::shared_ptr<const db::Dataset::Image> imagemTipo = tipos.TakeImage();
    const std::shared_ptr<const db::Dataset::Image> imagemFiliais =
        comFiliais ? filiais->TakeImage() : nullptr;
    try {
        db::Transaction tx(db);
        if (inserindo) {
            tipos.FieldByName(QStringLiteral("COD_TIPO_OP"))
                .SetValue(app::ProximoCodigo(db, QStringLiteral("COD_TIPO_OP"),
                                             QStringLiteral("VD_TIPOMOVTO")));
            tipos.FieldByName(QStringLiteral("COD_EMP")).SetValue(sessao.empresa);
        }
        tipos.FieldByName(QStringLiteral("USUARIO_ALT")).SetValue(sessao.apelidoUsuario);
        tipos.FieldByName(QStringLiteral("DATA_HORA_ALT")).SetValue(db.serverDateTime());
        const int codigo = tipos.FieldByName(QStringLiteral("COD_TIPO_OP")).AsInteger();
        tipos.Post();
        tipos.ApplyUpdates();
        if (comFiliais) {
            for (filiais->First(); !filiais->Eof(); filiais->Next()) {
                ajusta(*filiais, "COD_EMP", sessao.empresa);
                ajusta(*filiais, "COD_TIPOMOVTO", codigo);
                if (filiais->State() != db::DatasetState::Browse)
                    filiais->Post();
            }
            filiais->ApplyUpdates();
        }
        tx.commit();
    } catch (...) {
        tipos.RestoreImage(*imagemTipo);
        if (imagemFiliais)
            filiais->RestoreImage(*imagemFiliais);
        throw;
    }
}

void ExcluiTipoMovimento(db::Database &db, const SessaoTipoMov &sessao, int codigo)
{
    app::exigeDireito(db, sessao.empresa, sessao.usuario, sistemaTipoMovVenda(), kMenuTipoMovVenda,
                      kItemTipoMovVenda, app::Direito::Excluir);
    db::Transaction tx(db);
    // The branch rows go with their type.
    db.exec(QStringLiteral("DELETE FROM VD_TIPOMOVTOXNF WHERE COD_EMP = ? AND COD_TIPOMOVTO = ?"),
            {sessao.empresa, codigo});
    db.exec(QStringLiteral("DELETE FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"),
            {sessao.empresa, codigo});
    tx.commit();
}

} // namespace tarvo::commercial
