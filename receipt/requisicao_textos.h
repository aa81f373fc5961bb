#pragma once

// The texts of the purchase requisition codes, shown by the requisition, authorisation and
// batch windows and by the purchasing module's calculated fields.

#include <QString>

namespace tarvo::receipt {

QString TextoStatusRequisicao(int status);      // "AGUARDANDO APROVAÇÃO" … "CANCELADA"
QString TextoStatusCotacao(int status);         // "SEM LOTE DE COTAÇÃO" … "ITEM COMPRADO"
QString TextoPrioridade(const QString &codigo); // "Normal", "Urgente", "Urgentíssima"
QString TextoFinalidade(const QString &codigo); // "Estoque", "Revenda", "Uso/Consumo", "Produção"
QString TextoSimNao(const QString &codigo);     // "Sim" for 'S', else "Não"
QString TextoTipoRequisicao(const QString &autoManual); // "MANUAL", "AUTOMÁTICA"
QString TextoStatusLote(int status); // "AGUARDANDO COTAÇÃO" … "LOTE COMPRADO"

} // namespace tarvo::receipt
